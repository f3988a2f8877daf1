#include "precise/two_body.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"

namespace precise {

namespace {

using numeric::DEG;
constexpr double TWO_PI = 2.0 * numeric::PI;
// the mean obliquity of the J2000 ecliptic, arcseconds (IAU 1976)
constexpr double OBLIQUITY_J2000_RAD = 84381.448 / 3600.0 * DEG;

using Vector = std::array<double, 3>;

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector toEquator(const Vector& ecliptic) {
    const double c = std::cos(OBLIQUITY_J2000_RAD), s = std::sin(OBLIQUITY_J2000_RAD);
    return {ecliptic[0], c * ecliptic[1] - s * ecliptic[2], s * ecliptic[1] + c * ecliptic[2]};
}

bool finite(const Vector& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

Stumpff stumpff(double z) {
    if (std::fabs(z) < 1.0) {
        // the series, nested; 12 terms leave less than 1e-25
        double c3 = 1.0, c2 = 1.0;
        for (int k = 12; k >= 1; --k) {
            c3 = 1.0 - z / double((2 * k + 2) * (2 * k + 3)) * c3;
            c2 = 1.0 - z / double((2 * k + 1) * (2 * k + 2)) * c2;
        }
        c3 /= 6.0;
        c2 /= 2.0;
        return {1.0 - z * c2, 1.0 - z * c3, c2, c3};
    }
    if (z > 0.0) {
        const double x = std::sqrt(z);
        const double c0 = std::cos(x), c1 = std::sin(x) / x;
        return {c0, c1, (1.0 - c0) / z, (1.0 - c1) / z};
    }
    const double x = std::sqrt(-z);
    const double c0 = std::cosh(x), c1 = std::sinh(x) / x;
    return {c0, c1, (1.0 - c0) / z, (1.0 - c1) / z};
}

StateVector perihelionState(const OrbitElements& e, double gm) {
    const double i = e.inclinationDeg * DEG, node = e.ascendingNodeDeg * DEG, w = e.perihelionArgumentDeg * DEG;
    const double ci = std::cos(i), si = std::sin(i), cn = std::cos(node), sn = std::sin(node);
    const double cw = std::cos(w), sw = std::sin(w);
    const Vector toPerihelion{cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si};
    const Vector alongMotion{-sw * cn - cw * sn * ci, -sw * sn + cw * cn * ci, cw * si};
    const double q = e.perihelionDistanceAu;
    const double speed = std::sqrt(gm * (1.0 + e.eccentricity) / q);
    StateVector state;
    const Vector p = toEquator(toPerihelion), v = toEquator(alongMotion);
    for (int k = 0; k < 3; ++k) {
        state.positionAu[k] = q * p[k];
        state.velocityAuPerDay[k] = speed * v[k];
    }
    return state;
}

std::optional<StateVector> twoBodyStep(const StateVector& start, double dt, double gm) {
    const Vector& r0v = start.positionAu;
    const Vector& v0v = start.velocityAuPerDay;
    const double r0 = std::sqrt(dot(r0v, r0v));
    if (!(r0 > 0.0) || !std::isfinite(r0) || !finite(v0v) || !std::isfinite(dt) || !(gm > 0.0)) return std::nullopt;
    if (dt == 0.0) return start;
    const double sigma0 = dot(r0v, v0v);
    const double beta = 2.0 * gm / r0 - dot(v0v, v0v);  // gm / a

    // On an ellipse whole revolutions change nothing: keep within half a
    // period, where the universal anomaly stays within two turns.
    if (beta > 0.0) {
        const double period = TWO_PI * gm / (beta * std::sqrt(beta));
        if (std::isfinite(period) && std::fabs(dt) > 0.5 * period) dt -= period * std::nearbyint(dt / period);
        if (dt == 0.0) return start;
    }

    struct Point {
        double f, fPrime, fSecond;  // Kepler's function, its first and second derivatives
        double g0, g1, g2, g3;
    };
    const auto kepler = [&](double s) {
        const Stumpff c = stumpff(beta * s * s);
        Point p{};
        p.g0 = c.c0;
        p.g1 = s * c.c1;
        p.g2 = s * s * c.c2;
        p.g3 = s * s * s * c.c3;
        p.f = r0 * p.g1 + sigma0 * p.g2 + gm * p.g3 - dt;
        p.fPrime = r0 * p.g0 + sigma0 * p.g1 + gm * p.g2;  // the distance at s
        p.fSecond = sigma0 * p.g0 + (gm - beta * r0) * p.g1;
        return p;
    };
    // Kepler's function rises with s (its slope is the distance), so its
    // sign tells on which side of the root a point lies; an overflow happens
    // only far out, on the side of s's own sign.
    const auto beyond = [&](double s) {
        const double f = kepler(s).f;
        return std::isfinite(f) ? f >= 0.0 : s > 0.0;
    };

    // A bracket: widen from dt / r0 until it holds the root.
    double lo = 0.0, hi = 0.0;
    double s = dt / r0;
    if (dt > 0.0) {
        hi = s;
        for (int k = 0; k < 2100 && !beyond(hi); ++k) {
            lo = hi;
            hi *= 2.0;
        }
    } else {
        lo = s;
        for (int k = 0; k < 2100 && beyond(lo); ++k) {
            hi = lo;
            lo *= 2.0;
        }
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;

    // Laguerre's iteration (n = 5), which converges from nearly anywhere on
    // this function, with a halving of the bracket whenever a step would
    // leave it; after 60 iterations only halving, which must end.
    Point p{};
    for (int iteration = 0;; ++iteration) {
        p = kepler(s);
        if (std::isfinite(p.f)) {
            if (p.f == 0.0) break;
            (p.f < 0.0 ? lo : hi) = s;
        } else {
            (s > 0.0 ? hi : lo) = s;
        }
        double next = 0.5 * (lo + hi);
        if (iteration < 60 && std::isfinite(p.f) && std::isfinite(p.fPrime)) {
            const double root = std::sqrt(std::fabs(16.0 * p.fPrime * p.fPrime - 20.0 * p.f * p.fSecond));
            const double denominator = p.fPrime + std::copysign(root, p.fPrime);
            const double step = -5.0 * p.f / denominator;
            const double candidate = s + step;
            if (std::isfinite(candidate) && candidate > lo && candidate < hi) {
                next = candidate;
                if (std::fabs(step) <= 4e-16 * std::fabs(s)) {
                    s = next;
                    p = kepler(s);
                    break;
                }
            }
        }
        if (next == s || next <= lo || next >= hi) {
            // the bracket is as narrow as the numbers go
            p = kepler(s);
            break;
        }
        s = next;
    }
    if (!std::isfinite(p.f) || !(p.fPrime > 0.0)) return std::nullopt;

    const double r = p.fPrime;
    const double f = 1.0 - gm * p.g2 / r0;
    const double g = r0 * p.g1 + sigma0 * p.g2;  // dt - gm G3, without the cancellation
    const double fDot = -gm * p.g1 / (r * r0);
    const double gDot = 1.0 - gm * p.g2 / r;
    StateVector out;
    for (int k = 0; k < 3; ++k) {
        out.positionAu[k] = f * r0v[k] + g * v0v[k];
        out.velocityAuPerDay[k] = fDot * r0v[k] + gDot * v0v[k];
    }
    if (!finite(out.positionAu) || !finite(out.velocityAuPerDay)) return std::nullopt;
    return out;
}

}  // namespace precise
