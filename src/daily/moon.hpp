// The direction of a vector, the Moon's place and the Moon's phase.
#pragma once

#include <optional>

namespace daily {

// Direction of the vector (x, y) as an angle in [0, 2pi) (radians, 32-bit).
// x = 0 gives pi/2 for y >= 0 and 3pi/2 for y < 0.
float fullCircleAngle(float y, float x);

// Geocentric Moon, radians, 32-bit.
struct MoonPlace {
    float longitude = 0;       // ecliptic, not reduced to one turn
    float latitude = 0;        // ecliptic
    float rightAscension = 0;  // [0, 2pi)
    float declination = 0;     // (-pi, pi]
    // The quadrant quotient of the declination could not be formed
    // (cos of the right ascension is 0); the declination then rests on
    // the cosine it stands for, and the day is to be marked.
    bool failed = false;
};

// t: days of dynamical time from 1980 January 1, 0h UT.
MoonPlace moonPosition(float t);

// The lit percentage of the disc, 0 to 100 (cut, not rounded); empty when the
// longitudes give no number.
std::optional<int> moonPhasePercent(float moonLongitude, float sunLongitude);

}  // namespace daily
