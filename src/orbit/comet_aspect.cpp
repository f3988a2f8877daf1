#include "orbit/comet_aspect.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"
#include "sky/constellation.hpp"

namespace orbit {

namespace {

constexpr double RAD_TO_DEG = 180.0 / numeric::PI;

double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vector3& a) { return std::sqrt(dot(a, a)); }

bool usable(const Vector3& a) {
    const double n = length(a);
    return std::isfinite(n) && n > 0.0;
}

// The angle between two directions, degrees.  The arctangent of the sine
// and cosine stays accurate near 0 and 180 degrees, where an arccosine of
// the dot product loses half its digits.
double angleBetweenDeg(const Vector3& a, const Vector3& b) {
    return std::atan2(length(cross(a, b)), dot(a, b)) * RAD_TO_DEG;
}

// The position angle, from north through east, of a direction `d` in the sky
// at the point `toward`: the components of d along the local east and north.
std::optional<double> positionAngleDeg(const Vector3& toward, const Vector3& d) {
    const double equatorial = std::hypot(toward[0], toward[1]);
    const double distance = length(toward);
    // At a celestial pole every direction is south; take the hour circle of
    // 0h there, so that east is +y and north is -x.
    const double cosRa = equatorial > 0.0 ? toward[0] / equatorial : 1.0;
    const double sinRa = equatorial > 0.0 ? toward[1] / equatorial : 0.0;
    const double sinDec = toward[2] / distance;
    const double cosDec = equatorial / distance;
    const Vector3 east = {-sinRa, cosRa, 0.0};
    const Vector3 north = {-sinDec * cosRa, -sinDec * sinRa, cosDec};
    const double e = dot(d, east);
    const double n = dot(d, north);
    if (e == 0.0 && n == 0.0) return std::nullopt;
    double pa = std::atan2(e, n) * RAD_TO_DEG;
    if (pa < 0.0) pa += 360.0;
    // A tiny negative angle would come back as exactly 360.
    if (pa >= 360.0) pa = 0.0;
    return pa;
}

}  // namespace

std::optional<double> totalMagnitude(double absoluteMagnitude, double slopeParameter,
                                     double earthDistance, double sunDistance) {
    if (!(earthDistance > 0.0) || !(sunDistance > 0.0)) return std::nullopt;
    const double m = absoluteMagnitude + 5.0 * std::log10(earthDistance) +
                     2.5 * slopeParameter * std::log10(sunDistance);
    if (!std::isfinite(m)) return std::nullopt;
    return m;
}

std::optional<CometAspect> cometAspect(const CometElements& elements, const CometPlace& place) {
    const CometGeometry& g = place.geometry;
    if (!usable(g.heliocentric) || !usable(g.geocentric) || !usable(g.sun)) return std::nullopt;

    CometAspect aspect;
    if (elements.absoluteMagnitude && elements.slopeParameter) {
        aspect.magnitude = totalMagnitude(*elements.absoluteMagnitude, *elements.slopeParameter,
                                          double(place.earthDistance), double(place.sunDistance));
    }
    aspect.elongationDeg = angleBetweenDeg(g.sun, g.geocentric);
    // At the comet the Sun lies along -heliocentric and the Earth along
    // -geocentric; the angle between the two is that of the vectors.
    aspect.phaseAngleDeg = angleBetweenDeg(g.heliocentric, g.geocentric);
    // Away from the Sun is along the heliocentric radius; only its part
    // across the line of sight shows on the sky.
    aspect.tailPositionAngleDeg = positionAngleDeg(g.geocentric, g.heliocentric);

    const Vector3& d = g.geocentric;
    double raHours = std::atan2(d[1], d[0]) * RAD_TO_DEG / 15.0;
    if (raHours < 0.0) raHours += 24.0;
    const double decDeg = std::atan2(d[2], std::hypot(d[0], d[1])) * RAD_TO_DEG;
    aspect.constellation = sky::constellationOf(raHours, decDeg);
    return aspect;
}

}  // namespace orbit
