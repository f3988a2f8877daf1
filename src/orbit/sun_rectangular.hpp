// The Sun's geocentric rectangular equatorial coordinates, equinox 1950.0.
#pragma once

namespace orbit {

struct SunVector {
    float x = 0;  // AU
    float y = 0;
    float z = 0;
};

SunVector sunRectangular1950(float julianDayNumber, float dayFraction);

}  // namespace orbit
