#include "daily/moon.hpp"

#include <cmath>

#include "daily/constants.hpp"

namespace daily {

float fullCircleAngle(float y, float x) {
    float a;
    if (x == 0) {
        a = float(double(PI32) / 2.0);
        if (y < 0) a = -a;
    } else {
        a = float(std::atan(double(y) / double(x)));
    }
    if (x < 0) a = float(double(a) + double(PI32));
    if (a < 0) a = float(double(a) + double(TWO_PI32));
    // A tiny negative angle plus one turn rounds to a full turn in 32 bits;
    // the same direction is 0.
    if (a >= TWO_PI32) a = 0;
    return a;
}

MoonPlace moonPosition(float t) {
    const double td = t;
    const float moonAnomaly = float(0.228027146 * td + 1.5473615);
    const float sunAnomaly = float(double(SUN_ANOMALY_RATE) * td + double(SUN_ANOMALY_AT_EPOCH));
    const float meanLongitude = float(0.229971502 * td + 1.3640104);
    const float elongation = float(0.212768711 * td + 2.7634272);
    const float latitudeArgument = float(0.230895721 * td + 4.9960811);
    const double mp = moonAnomaly, m = sunAnomaly, d = elongation, f = latitudeArgument;
    const double scale = double(1e-6f);

    // Equation of the centre, evection, variation, second term of the
    // centre, annual equation, reduction to the ecliptic.
    const float s = float(109760.0 * std::sin(mp) - 22236.0 * std::sin(mp - 2.0 * d) +
                          11490.0 * std::sin(2.0 * d) + 3728.0 * std::sin(2.0 * mp) -
                          3232.0 * std::sin(m) - 1996.0 * std::sin(2.0 * f));
    MoonPlace place;
    place.longitude = float(double(meanLongitude) + scale * double(s));
    const float b = float(89503.0 * std::sin(f) + 4897.0 * std::sin(mp + f) +
                          4847.0 * std::sin(mp - f) - 3023.0 * std::sin(f - 2.0 * d));
    place.latitude = float(scale * double(b));

    const double lam = place.longitude, beta = place.latitude, eps = OBLIQUITY;
    place.rightAscension =
        fullCircleAngle(float(std::cos(beta) * std::sin(lam) * std::cos(eps) - std::sin(beta) * std::sin(eps)),
                        float(std::cos(beta) * std::cos(lam)));
    const float sinDec =
        float(std::cos(beta) * std::sin(lam) * std::sin(eps) + std::sin(beta) * std::cos(eps));
    const double cosRa = std::cos(double(place.rightAscension));
    float c = float(std::cos(beta) * std::cos(lam) / cosRa);
    if (cosRa == 0 || !std::isfinite(c)) {
        // The quotient stands for the cosine of the declination.
        c = float(std::sqrt(std::fmax(0.0, 1.0 - double(sinDec) * double(sinDec))));
        place.failed = true;
    }
    place.declination = fullCircleAngle(sinDec, c);
    if (place.declination > PI32) place.declination = float(double(place.declination) - double(TWO_PI32));
    return place;
}

std::optional<int> moonPhasePercent(float moonLongitude, float sunLongitude) {
    const float x = float(double(PI32) - (double(moonLongitude) - double(sunLongitude)));
    const double p = std::floor(50.0 * (std::cos(double(x)) + 1.0));
    if (!std::isfinite(p)) return std::nullopt;
    return int(p);
}

}  // namespace daily
