// The Earth's crossings of the comet's orbital plane.
#pragma once

#include "civil/date.hpp"

namespace orbit {

struct CrossingDate {
    civil::Date date;  // UT, the day with its fraction
    float hour = 0;    // whole
    float minute = 0;  // whole, truncated
};

struct CrossingDates {
    CrossingDate firstCrossing;
    CrossingDate secondCrossing;
};

// The date of a Julian day, with the whole hour and the truncated minute
// of its fraction.
CrossingDate crossingDateOf(double julianDay);

// Angles in degrees at the element equinox, as entered.  Each crossing is
// the one nearest the start of its search: the first near the reference
// date, the second on the other side of it, about half a year away.
CrossingDates orbitalPlaneCrossings(const civil::Date& reference, double inclination, double periArgument,
                                    double ascNode, float elementEquinox);

}  // namespace orbit
