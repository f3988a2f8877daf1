// Synthetic nights for the chart tests: shapes a real apparition has (a
// comet climbing in the evening and sinking in the morning, nights without
// astronomical twilight, a Moon cycle, constellation changes, a track across
// 0h of right ascension), made up so that every value is known.
#pragma once

#include "chart/chart_data.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace chart_test {

inline std::string isoDate(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

struct NightsShape {
    int nights = 60;
    bool magnitudes = true;
    double firstRaHours = 6.5;
    double raHoursPerNight = 0.12;
};

// The shapes every chart test draws: the spans a reader meets, a track
// across 0h, a single night and a comet without magnitudes.
struct NamedShape {
    const char* name;
    NightsShape shape;
};

inline const NamedShape SHAPES[] = {
    {"60 nights", {60, true, 6.5, 0.12}},
    {"7 nights", {7, true, 6.5, 0.12}},
    {"365 nights across 0h", {365, true, 22.0, 0.01}},
    {"1 night", {1, true, 6.5, 0.12}},
    {"no magnitudes", {60, false, 23.0, 0.05}},
};

inline chart::ChartData syntheticChart(NightsShape shape) {
    using namespace std::chrono;
    chart::ChartData data;
    data.cometName = "C/2020 F3 (NEOWISE)";
    data.siteName = "Hilltop";
    data.latitudeDeg = 45.5;
    data.longitudeEastDeg = -73.57;
    data.zoneName = "America/Toronto";
    const sys_days first = sys_days(year{2020} / July / 10);
    const double pi = 3.14159265358979323846;
    const char* constellations[] = {"Aur", "Lyn", "UMa", "Com", "Vir"};
    for (int i = 0; i < shape.nights; ++i) {
        chart::ChartNight n;
        n.isoDate = isoDate(first + days(i));
        const double f = double(i) / std::max(1, shape.nights - 1);
        n.eveningNauticalAltDeg = 12 + 25 * std::sin(pi * f);
        n.morningNauticalAltDeg = 18 - 30 * f;
        // Near midsummer at 45 degrees north the Sun stays above -18 for a few nights.
        if (i % 97 >= 3) {
            n.eveningAstronomicalAltDeg = *n.eveningNauticalAltDeg - 6;
            n.morningAstronomicalAltDeg = *n.morningNauticalAltDeg - 7;
        }
        const double moonAge = std::fmod(double(i) + 8, 29.53) / 29.53;
        n.moonPhasePercent = 50 * (1 - std::cos(2 * pi * moonAge));
        n.moonUpInDarkWindow = n.moonPhasePercent > 30;
        if (shape.magnitudes) n.magnitude = 1.5 + 6 * f;
        n.elongationDeg = 30 + 40 * f;
        n.raHours = std::fmod(shape.firstRaHours + shape.raHoursPerNight * i + 24, 24.0);
        n.decDeg = 48 - 40 * f + 5 * std::sin(6 * f);
        n.constellation = constellations[std::min(4, int(f * 5))];
        data.nights.push_back(n);
    }
    return data;
}

}  // namespace chart_test
