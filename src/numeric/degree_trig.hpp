// The base every folder may use: pi at its two widths, trigonometry in
// degrees, whole-part and sign helpers and the sexagesimal split.
#pragma once

#include <cmath>
#include <optional>

namespace numeric {

// The pi of the 64-bit computations: the double nearest pi, which is also
// what 4 * arctangent(1) gives.
inline constexpr double PI = 3.14159265358979323846;
// The degree in radians at 64 bits.
inline constexpr double DEG = PI / 180.0;

// The pi of the single-precision computations (comet, Sun, Moon, twilight),
// twice it (exact: doubling keeps every bit), and the degree held in radians
// at that width.
inline constexpr float PI32 = 3.1415927f;
inline constexpr float TWO_PI32 = 2.0f * PI32;
inline constexpr float DEG_TO_RAD32 = PI32 / 180.0f;

// The two whole-part operations; each caller says which one it means.
inline float floorInt(float x) { return std::floor(x); }
inline double floorInt(double x) { return std::floor(x); }
inline float truncInt(float x) { return std::trunc(x); }
inline double truncInt(double x) { return std::trunc(x); }

// +1, -1, or 0 for a zero (of either sign) and for a NaN.
inline double signOf(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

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

}  // namespace numeric
