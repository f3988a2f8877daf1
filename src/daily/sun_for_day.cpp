#include "daily/sun_for_day.hpp"

#include <cmath>

#include "daily/constants.hpp"
#include "daily/moon.hpp"

namespace daily {

float withDynamicalStep(float t, CoefficientWidth width) {
    const bool narrow = width == CoefficientWidth::Bits32;
    const double rate = narrow ? double(2.2e-8f) : 2.2e-8;
    const double offset = narrow ? double(0.00059f) : 0.00059;
    return float(double(t) + (rate * double(t) + offset));
}

float dayInstant(float dayNumberOfDate, float noonOffset) {
    const float t = float(double(dayNumberOfDate) + 3449.5 + double(noonOffset));
    return withDynamicalStep(t, CoefficientWidth::Bits32);
}

SunOfDay sunForDay(float t) {
    const double td = t;
    const float anomaly = float(double(SUN_ANOMALY_RATE) * td + double(SUN_ANOMALY_AT_EPOCH));
    SunOfDay sun;
    float l0 = float(double(SUN_LONG_RATE) * td + double(SUN_LONG_AT_EPOCH));
    sun.meanLongitude = fullCircleAngle(float(std::sin(double(l0))), float(std::cos(double(l0))));
    const double e = EARTH_ECCENTRICITY;
    const float centre = float(2.0 * e * std::sin(double(anomaly)) +
                               double(1.25f) * e * e * std::sin(2.0 * double(anomaly)));
    sun.trueLongitude = float(double(sun.meanLongitude) + double(centre));
    const double lam = sun.trueLongitude, eps = OBLIQUITY;
    const float s = float(std::sin(lam) * std::sin(eps));
    const float c = float(std::sqrt(1.0 - double(s) * double(s)));
    sun.declination = fullCircleAngle(s, c);
    if (sun.declination > PI32) sun.declination = float(double(sun.declination) - double(TWO_PI32));
    sun.rightAscension = fullCircleAngle(float(std::sin(lam) * std::cos(eps)), float(std::cos(lam)));
    return sun;
}

}  // namespace daily
