#include "chart/run_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "civil/day_calendar.hpp"
#include "civil/iso_date.hpp"
#include "daily/day_aspect.hpp"
#include "daily/moon.hpp"
#include "daily/sun_for_day.hpp"
#include "civil/julian_day.hpp"
#include "sky/sidereal.hpp"
#include "survey/dark_window.hpp"

namespace chart {

namespace {

constexpr double NOT_ON_TRACK = std::numeric_limits<double>::quiet_NaN();

// The comet's altitude at a twilight moment, where the report shows one.
std::optional<double> altitudeAt(const daily::TwilightMoment& moment) {
    if (!moment.time || !moment.cometKnown) return std::nullopt;
    return double(moment.altitude);
}

// The Moon's altitude, degrees, `utDays` after 0h UT of the date; empty
// when the program's Moon gives no position there.
std::optional<double> moonAltitudeDeg(const daily::SiteFrame& site, const civil::Date& date, double utDays) {
    const daily::MoonPlace moon = daily::moonPosition(daily::dayInstant(civil::dayNumber(date), float(utDays)));
    if (moon.failed) return std::nullopt;
    const double raHours = double(moon.rightAscension) * 12.0 / double(numeric::PI32);
    const double decDeg = double(moon.declination) * 180.0 / double(numeric::PI32);
    if (!std::isfinite(raHours) || !std::isfinite(decDeg)) return std::nullopt;
    sky::RaDecParts parts;
    parts.raHours = float(std::floor(raHours));
    parts.raMinutes = float((raHours - std::floor(raHours)) * 60.0);
    parts.decDegrees = float(std::trunc(decDeg));
    if (decDeg < 0 && parts.decDegrees == 0) parts.decDegrees = -0.0f;
    parts.decMinutes = float(std::fabs(decDeg - std::trunc(decDeg)) * 60.0);
    const civil::Date instant = civil::julianDayToDate(civil::dateToJulianDay(date) + utDays);
    const auto seen = sky::altitudeAzimuthAt(parts, site.latitudeDeg, site.longitudeWestDeg, instant);
    if (!seen) return std::nullopt;
    return double(seen->altitude);
}

std::string offsetText(double hours) {
    if (hours == 0) return "UT";
    const long minutes = std::lround(std::fabs(hours) * 60.0);
    char text[32];
    if (minutes % 60 == 0) std::snprintf(text, sizeof text, "UT%c%ld", hours < 0 ? '-' : '+', minutes / 60);
    else std::snprintf(text, sizeof text, "UT%c%ld:%02ld", hours < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

ChartNight nightOf(const daily::DayRecord& record, const std::optional<orbit::CometAspect>& aspect) {
    ChartNight night;
    night.isoDate = civil::isoDateText(long(record.date.year), long(record.date.month), long(record.date.day));
    night.eveningNauticalAltDeg = altitudeAt(record.nauticalTwilight);
    night.eveningAstronomicalAltDeg = altitudeAt(record.twilight);
    night.morningAstronomicalAltDeg = altitudeAt(record.dawn);
    night.morningNauticalAltDeg = altitudeAt(record.nauticalDawn);
    night.moonPhasePercent = record.moonPhasePercent;
    night.raHours = record.cometKnown ? record.raHours : NOT_ON_TRACK;
    night.decDeg = record.cometKnown ? record.decDegrees : NOT_ON_TRACK;
    night.elongationDeg = NOT_ON_TRACK;  // on a day without a position
    if (aspect) {
        night.magnitude = aspect->magnitude;
        night.elongationDeg = aspect->elongationDeg;
        if (aspect->constellation) night.constellation = std::string(*aspect->constellation);
    }
    return night;
}

}  // namespace

bool moonUpInDarkWindow(const daily::SiteFrame& site, const civil::Date& evening) {
    const survey::CivilDate night{int(evening.year), int(evening.month), int(evening.day)};
    const auto window = survey::darkWindow(night, {site.latitudeDeg, site.longitudeWestDeg}, DARK_SUN_ALTITUDE_DEG);
    if (!window) return false;
    // Days from 0h UT of the evening's date.
    const double midnight = survey::julianDayAt0h(night);
    const double start = window->startJd - midnight, end = window->endJd - midnight;
    const double step = MOON_SAMPLE_MINUTES / 1440.0;
    const auto samples = int(std::ceil((end - start) / step));
    for (int k = 0; k <= samples; ++k) {
        const double at = k == samples ? end : start + k * step;
        const auto altitude = moonAltitudeDeg(site, evening, at);
        if (altitude && *altitude > 0.0) return true;
    }
    return false;
}

std::string zoneNameOf(const civil::ZoneClock& zone) {
    return std::visit(
        [](const auto& rule) -> std::string {
            using Rule = std::decay_t<decltype(rule)>;
            if constexpr (std::is_same_v<Rule, civil::NamedZoneRule>) {
                return rule.zone.name;
            } else {
                const std::string standard = offsetText(civil::standardHoursAheadOfUt(rule.zoneNumber));
                return rule.dstInSummer != 0 ? standard + " with North American daylight saving" : standard;
            }
        },
        zone.rule());
}

ChartData chartDataOf(precise::DaySetup setup, const std::string& siteName) {
    ChartData data;
    data.cometName = setup.elements.cometName;
    data.siteName = siteName;
    data.latitudeDeg = setup.observer.latitudeDeg;
    data.longitudeEastDeg = setup.observer.longitudeEastDeg;
    data.zoneName = zoneNameOf(setup.clock);
    data.equinox = setup.outputEquinox;
    // Each day tells whether the Moon is up in its night's dark window.
    precise::DaySeries days(std::move(setup));
    while (const auto day = days.next()) {
        ChartNight night = nightOf(day->record, day->aspect);
        night.moonUpInDarkWindow = day->moonUpInDarkWindow;
        data.nights.push_back(std::move(night));
    }
    return data;
}

ChartData chartDataOf(const daily::DailySetup& setup, const std::string& siteName) {
    ChartData data;
    data.cometName = setup.elements.cometName;
    data.siteName = siteName;
    data.latitudeDeg = double(setup.site.latitudeDeg);
    data.longitudeEastDeg = -double(setup.site.longitudeWestDeg);  // the site counts west positive
    data.zoneName = zoneNameOf(setup.zone);
    data.equinox = double(setup.outputEquinox);

    // As many days as the report: 2.5 days are three, a count below one is one.
    const double count = std::max(1.0, std::ceil(double(setup.dayCount)));
    daily::DaySeries days(setup);
    for (double n = 0; n < count; ++n) {
        const std::optional<daily::DayRecord> evening = days.next();
        if (!evening) break;
        ChartNight night = nightOf(*evening, daily::dayAspect(setup.elements, *evening));
        night.moonUpInDarkWindow = moonUpInDarkWindow(setup.site, evening->date);
        data.nights.push_back(std::move(night));
    }
    return data;
}

}  // namespace chart
