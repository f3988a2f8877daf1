#include "civil/zone_labels.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"
#include "civil/day_calendar.hpp"

namespace civil {

namespace {

// Day of the year of the first Sunday on or after the given date.
double firstSundayFrom(float year, float month, float day) {
    const float d1 = dayNumber({.year = year, .month = 1, .day = 1});
    const float d = dayNumber({.year = year, .month = month, .day = day});
    const double w = weekdayOf(d);
    return double(d) - double(d1) + 1.0 + std::fmod(7.0 - w, 7.0);
}

// Day of the year of the last Sunday of a month (1 to 11).
double lastSundayOf(float year, float month) {
    return firstSundayFrom(year, float(double(month) + 1.0), 1) - 7.0;
}

}  // namespace

bool daylightSavingInForce(float dstFlag, float year, float dayOfYear, float weekday) {
    // A hand-edited site file may hold any number here; the site display
    // calls every value but 0 "in summer", so the clock follows it.
    if (dstFlag == 0) return false;
    // The Sunday that begins the date's week: whole weeks switch together,
    // and the switch falls on a Sunday.  In the first days of January it is
    // a Sunday of the year before (day 0 or less).
    const double s = double(dayOfYear) - double(weekday);
    if (year >= 1967 && year <= 1986) {
        // Last Sunday of April to the last Sunday of October; the energy
        // crisis moved the start to January 6 in 1974 and February 23 in
        // 1975 (both Sundays).
        double start = lastSundayOf(year, 4);
        if (year == 1974) start = 6;
        if (year == 1975) start = 54;
        return s >= start && s < lastSundayOf(year, 10);
    }
    // 1987 to 2006 (first Sunday of April to the last Sunday of October,
    // by day numbers of a common year), and before 1967, when there was no
    // one rule for the whole country.
    if (year < 2007) return s > 90 && s < 298;
    // Since 2007: from the second Sunday of March to the first Sunday of November.
    const double start = firstSundayFrom(year, 3, 1) + 7.0;
    const double end = firstSundayFrom(year, 11, 1);
    return s >= start && s < end;
}

ZoneOfDay northAmericanZoneOfDay(const NorthAmericanZone& rule, const Date& date, std::string_view labels) {
    const float zoneNumber = rule.zoneNumber;
    const float firstOfYear = dayNumber({.year = date.year, .month = 1, .day = 1});
    const float d = dayNumber(date);
    const float dayOfYear = float(double(d) - double(firstOfYear) + 1.0);
    const float weekday = weekdayOf(d);

    ZoneOfDay zone;
    zone.zoneNumber = zoneNumber;
    zone.meridianRad = rule.standardMeridianRad;
    float labelIndex = zoneNumber;
    if (daylightSavingInForce(rule.dstInSummer, date.year, dayOfYear, weekday)) {
        labelIndex = float(double(zoneNumber) + 7.0);
        zone.meridianRad = float(double(rule.standardMeridianRad) - 15.0 * double(numeric::DEG_TO_RAD32));
        zone.daylightSaving = true;
    }
    // Only the seven whole zone numbers have names; a zone such as 4.5 hours
    // behind UT would otherwise pick letters across two labels.
    const bool named = zoneNumber >= 0 && zoneNumber <= 6 && std::floor(zoneNumber) == zoneNumber;
    if (!named) {
        zone.label = zone.daylightSaving ? "-DT" : "-ST";
        return zone;
    }
    const std::size_t start = std::size_t(3.0 * double(labelIndex));
    if (start + 3 <= labels.size()) zone.label = std::string(labels.substr(start, 3));
    return zone;
}

}  // namespace civil
