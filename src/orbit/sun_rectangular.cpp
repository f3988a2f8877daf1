#include "orbit/sun_rectangular.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"

namespace orbit {

namespace {

using numeric::DEG_TO_RAD32;
static_assert(DEG_TO_RAD32 == 0.017453292f);

// Fraction of n revolutions per century, in degrees.
float revolutions(double n, float t) {
    const double turns = n * double(t);
    return float(360.0 * (turns - numeric::floorInt(turns)));
}

float toRadians(float degrees) { return float(double(degrees) * double(DEG_TO_RAD32)); }

// One term of a series: the running sum is kept at single precision, and
// the small terms come first so that they are not lost against the large ones.
void addTerm(float& sum, float coefficient, double function) {
    sum = float(double(sum) + double(coefficient) * function);
}
void addTerm(float& sum, float coefficient, float t, double function) {
    sum = float(double(sum) + double(coefficient) * double(t) * function);
}

}  // namespace

SunVector sunRectangular1950(float julianDayNumber, float dayFraction) {
    const float days = float(double(julianDayNumber) - 2415020.0);
    const float t = float((double(days) + double(dayFraction)) / 36525.0);
    const double td = t;
    // Precession in longitude from 1950.0 to the date, degrees.
    const float precession =
        float((double(1.396041f) + double(0.000308f) * (td + 0.5)) * (td - double(0.499998f)));
    const double p = precession;

    const float sunAnomalyDeg =
        float(double(revolutions(100, t)) + 358.475833 + (double(-0.95025f) - double(0.00015f) * td) * td);
    const float sunLongitudeDeg =
        float(double(revolutions(100, t)) + (279.696678 - p) + (double(0.76892f) + double(0.000303f) * td) * td);
    const float moonLongitudeDeg =
        float(double(revolutions(1336, t)) + (270.434164 - p) + td * (307.883142 - double(0.001133f) * td));
    const float venusAnomalyDeg =
        float(double(revolutions(162, t)) + 212.603219 + td * (197.803875 + double(0.001286f) * td));
    const float marsAnomalyDeg =
        float(double(revolutions(53, t)) + 319.529425 + (double(59.8585f) + double(0.000181f) * td) * td);
    const float jupiterAnomalyDeg = float(double(revolutions(8, t)) + 225.444651 + 154.906654 * td);

    const double m = toRadians(sunAnomalyDeg);
    const double l = toRadians(sunLongitudeDeg);
    const double moon = toRadians(moonLongitudeDeg);
    const double m2 = toRadians(venusAnomalyDeg);
    const double m4 = toRadians(marsAnomalyDeg);
    const double m5 = toRadians(jupiterAnomalyDeg);

    SunVector sun;
    float& x = sun.x;
    x = float(double(0.000011f) * std::cos(2 * m - l - 2 * m5));
    addTerm(x, 0.000011f, std::cos(2 * m + l - 2 * m2));
    addTerm(x, -0.000012f, std::cos(l - m2 + m));
    addTerm(x, -0.000012f, std::cos(4 * m - l - 8 * m4 + 3 * m5));
    addTerm(x, 0.000012f, std::cos(4 * m + l - 8 * m4 + 3 * m5));
    addTerm(x, -0.000014f, std::cos(moon - 2 * l));
    addTerm(x, 0.000017f, std::cos(moon));
    addTerm(x, 0.000018f, std::sin(2 * m + l - 2 * m2));
    addTerm(x, -0.000021f, t, std::cos(m + l));
    addTerm(x, -0.000026f, std::sin(m - l - m5));
    addTerm(x, 0.000035f, std::cos(2 * m - l));
    addTerm(x, 0.000063f, t, std::cos(m - l));
    addTerm(x, 0.000105f, std::cos(2 * m + l));
    addTerm(x, 0.008374f, std::cos(m + l));
    addTerm(x, -0.025127f, std::cos(m - l));
    addTerm(x, 0.99986f, std::cos(l));

    float& y = sun.y;
    y = float(double(0.00001f) * std::sin(2 * m + l - 2 * m2));
    addTerm(y, -0.00001f, std::sin(2 * m - l - 2 * m5));
    addTerm(y, -0.000011f, std::sin(l - m2 + m));
    addTerm(y, 0.000011f, std::sin(4 * m - l - 8 * m4 + 3 * m5));
    addTerm(y, 0.000011f, std::sin(4 * m + l - 8 * m4 + 3 * m5));
    addTerm(y, 0.000013f, std::sin(moon - 2 * l));
    addTerm(y, 0.000016f, std::sin(moon));
    addTerm(y, -0.000017f, std::cos(2 * m + l - 2 * m2));
    addTerm(y, -0.000019f, t, std::sin(m + l));
    addTerm(y, -0.000024f, std::cos(m - l - m5));
    addTerm(y, -0.000032f, std::sin(2 * m - l));
    addTerm(y, -0.000057f, t, std::sin(m - l));
    addTerm(y, 0.000097f, std::sin(2 * m + l));
    addTerm(y, 0.007683f, std::sin(m + l));
    addTerm(y, 0.023053f, std::sin(m - l));
    addTerm(y, 0.917308f, std::sin(l));

    float& z = sun.z;
    z = float(double(-0.00001f) * std::cos(m - l - m5));
    addTerm(z, -0.000014f, std::sin(2 * m - l));
    addTerm(z, -0.000025f, t, std::sin(m - l));
    addTerm(z, 0.000042f, std::sin(2 * m + l));
    addTerm(z, 0.003332f, std::sin(m + l));
    addTerm(z, 0.009998f, std::sin(m - l));
    addTerm(z, 0.397825f, std::sin(l));
    return sun;
}

}  // namespace orbit
