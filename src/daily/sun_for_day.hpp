// The low-precision Sun of one day, for twilight, the phase and the clock.
#pragma once

namespace daily {

// Radians, 32-bit.
struct SunOfDay {
    float meanLongitude = 0;   // L0 in [0, 2pi): stands in for sidereal time
    float trueLongitude = 0;   // not reduced to one turn
    float rightAscension = 0;  // [0, 2pi)
    float declination = 0;     // (-pi, pi]
};

// The step from universal to dynamical time (about 51 seconds, growing
// slowly) added to t, days from 1980 January 1.  The daily table holds the
// step's two coefficients in 32 bits, the survey in 64; each caller names
// the width its figures were made with.
enum class CoefficientWidth { Bits32, Bits64 };
float withDynamicalStep(float t, CoefficientWidth width);

// Days of dynamical time from 1980 January 1, 0h UT, to the local mean noon
// of the date whose day number is given (the step's coefficients at 32 bits).
float dayInstant(float dayNumberOfDate, float noonOffset);

// t: days of dynamical time from 1980 January 1, 0h UT.
SunOfDay sunForDay(float t);

}  // namespace daily
