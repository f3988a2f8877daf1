#include "numeric/degree_trig.hpp"

#include <cmath>

namespace numeric {

// Products and quotients are formed in the order written (pi times x, then
// divided by 180): the last bit of a result can show in a printed figure.
double sinDeg(double x) { return std::sin(PI * x / 180.0); }
double cosDeg(double x) { return std::cos(PI * x / 180.0); }
double tanDeg(double x) { return std::tan(PI * x / 180.0); }

std::optional<double> asinDeg(double x) {
    // The quotient below has a zero divisor at the ends of the domain; the
    // limits are what an infinite quotient would give.
    if (x == 1.0) return 90.0;
    if (x == -1.0) return -90.0;
    // Beyond +-1 (or a NaN passed on from an earlier step) the square root has
    // no value: the caller must see the failure, not a NaN.
    if (!(std::fabs(x) < 1.0)) return std::nullopt;
    return std::atan(x / std::sqrt(1.0 - x * x)) * 180.0 / PI;
}

double acosDeg(double x) {
    if (x == 1.0) return 0.0;
    if (x == -1.0) return 180.0;
    // The absolute value keeps the formula defined just beyond +-1, where the
    // callers' rounding can push a cosine.
    return (PI / 2.0 - std::atan(x / std::sqrt(std::fabs(1.0 - x * x)))) * 180.0 / PI;
}

double atanDeg(double x) { return std::atan(x) * 180.0 / PI; }

double fracPart(double x) { return std::fabs(x - truncInt(x)); }

Sexagesimal toSexagesimal(double x) {
    const double a = std::fabs(x);
    double whole = truncInt(a);
    double minutes = truncInt(fracPart(a) * 60.0);
    double seconds = (fracPart(a) * 60.0 - minutes) * 60.0;
    seconds = truncInt(seconds + 0.5);  // a half second rounds up
    // Rounding leaves at most 60 seconds, so each carry is exactly one unit.
    if (seconds > 59.0) {
        minutes = minutes + (seconds - 59.0);
        seconds = seconds - 60.0;
    }
    if (minutes > 59.0) {
        whole = whole + (minutes - 59.0);
        minutes = minutes - 60.0;
    }
    // The sign rides on the whole part alone; a value between -1 and 0 keeps
    // it as a negative zero.  A zero of either sign counts as non-negative.
    if (x < 0.0) whole = -whole;
    return {whole, minutes, seconds};
}

double fromSexagesimal(double whole, double minutes, double seconds) {
    const double v = std::fabs(whole) + (seconds / 60.0 + minutes) / 60.0;
    return std::signbit(whole) ? -v : v;
}

}  // namespace numeric
