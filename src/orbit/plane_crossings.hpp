// The Earth's crossings of the comet's orbital plane.
#pragma once

namespace orbit {

struct CrossingDate {
    double day = 0;  // day of the month with fraction
    float month = 0;
    float year = 0;
    float hour = 0;    // whole
    float minute = 0;  // whole, truncated
};

struct CrossingDates {
    CrossingDate firstCrossing;
    CrossingDate secondCrossing;
};

// Angles in degrees at the element equinox, as entered.
CrossingDates orbitalPlaneCrossings(double refDay, float refMonth, float refYear,
                                    double inclination, double periArgument, double ascNode,
                                    float elementEquinox);

}  // namespace orbit
