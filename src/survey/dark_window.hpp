// The dark part of a night: from the evening of a date to the next morning,
// while the Sun of the daily table stands below a chosen altitude.
#pragma once

#include <array>
#include <optional>

#include "civil/date.hpp"

namespace survey {

// A civil calendar date of the site.
struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Where the observer stands, in the terms of the horizon computations.
struct SurveySite {
    float latitudeDeg = 0;       // north positive
    float longitudeWestDeg = 0;  // west positive
};

// Julian day at 0h UT of the date.
double julianDayAt0h(CivilDate date);
// The date of the calendar that a Julian day at 0h UT falls on.
CivilDate dateOfJulianDay(double julianDay);

// A span of UT instants, Julian days, with the sidereal time at 0h UT of
// the dates around it, which every comet of the night needs.
struct DarkWindow {
    double startJd = 0;
    double endJd = 0;
    // The day before the start's and the three after it, and the sidereal
    // time at their 0h UT (hours).
    std::array<civil::Date, 4> days{};
    std::array<double, 4> siderealDayStarts{};
};

// The sidereal time at 0h UT of the instant's whole day, from the window
// when it has that day.
double siderealDayStartOf(const DarkWindow& window, const civil::Date& instant);

// The night of `date` runs from the site's mean noon of the date to the
// next; the window is its part with the Sun below sunAltitudeDeg, its ends
// found as the daily table finds its twilight times (the hour angle of the
// Sun at that altitude from the Sun of the evening's date and of the next
// morning's date, with the same drift correction), but not rounded to the
// minute.  In a polar night the whole span is dark.  Empty when the Sun
// does not go that low in the night.
std::optional<DarkWindow> darkWindow(CivilDate date, const SurveySite& site, double sunAltitudeDeg);

// Days of dynamical time from 1980 January 1, 0h UT, as the daily Sun and
// Moon count them, at a UT instant.
float dynamicalDays(double julianDay);

}  // namespace survey
