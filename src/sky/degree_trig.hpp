// Trigonometry in degrees, whole-part and sign helpers and the sexagesimal split.
#pragma once

#include <cmath>
#include <optional>

namespace sky {

// The pi of the run: 4 * arctangent(1) in 64 bits.
inline const double PI = 4.0 * std::atan(1.0);

// The pi of the single-precision computations (comet, Sun, Moon, twilight),
// and the degree held in radians at that width.
inline constexpr float PI32 = 3.1415927f;
inline constexpr float DEG_TO_RAD32 = PI32 / 180.0f;

// The two whole-part operations; each caller says which one it means.
inline float floorInt(float x) { return std::floor(x); }
inline double floorInt(double x) { return std::floor(x); }
inline float truncInt(float x) { return std::trunc(x); }
inline double truncInt(double x) { return std::trunc(x); }

// +1, -1, or 0 for a zero (of either sign) and for a NaN.
inline double signOf(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

// A right ascension and declination as they travel between the comet
// position, the daily loop and the horizon computations.
struct RaDecParts {
    float raHours = 0;     // whole hours
    float raMinutes = 0;   // minutes with a decimal fraction
    float decDegrees = 0;  // whole degrees, carrying the sign (-0 for -1 < dec < 0)
    float decMinutes = 0;  // minutes, never negative
};

double sinDeg(double x);
double cosDeg(double x);
double tanDeg(double x);
// Defined on [-1, 1] (limits +-90 at the ends); beyond that it fails.
std::optional<double> asinDeg(double x);
double acosDeg(double x);
double atanDeg(double x);
double fracPart(double x);

// Whole part (carrying the sign, -0 for -1 < x < 0), minutes and seconds.
struct Sexagesimal {
    double whole = 0;
    double minutes = 0;
    double seconds = 0;
};

// Seconds rounded to the whole second, with carries into minutes and whole part.
Sexagesimal toSexagesimal(double x);
double fromSexagesimal(double whole, double minutes, double seconds);

}  // namespace sky
