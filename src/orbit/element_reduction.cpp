#include "orbit/element_reduction.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"

namespace orbit {

using numeric::asinDeg;
using numeric::atanDeg;
using numeric::cosDeg;
using numeric::sinDeg;

AngularElements reduceElements(double inclination, double periArgument, double ascNode, float fromEquinox,
                               float toEquinox) {
    // Times in thousands of years from 1900.
    const double t0 = (double(fromEquinox) - 1900.0) / 1000.0;
    const double t1 = (double(toEquinox) - 1900.0) / 1000.0;
    const double t = t1 - t0;

    // Precession of the ecliptic (eta, Pi) and the longitude of its node on
    // the old ecliptic measured on the new one (psi = Pi + p), in arcseconds.
    // The coefficients are kept at single precision.
    const double eta = (double(471.07f) - double(6.75f) * t0 + double(0.57f) * t0 * t0) * t +
                       (double(-3.37f) + double(0.57f) * t0) * t * t + double(0.05f) * t * t * t;
    const double bigPi = 626222.9988 + 32869.0 * t0 + 56.0 * t0 * t0 - (8694.0 + 55.0 * t0) * t + 3.0 * t * t;
    const double psi = bigPi + (double(50256.41f) + double(222.29f) * t0 + double(0.26f) * t0 * t0) * t +
                       (double(111.15f) + double(0.26f) * t0) * t * t + double(0.1f) * t * t * t;
    const double etaDeg = eta / 3600.0;
    const double piDeg = bigPi / 3600.0;
    const double psiDeg = psi / 3600.0;

    const double i0 = inclination;
    const double w0 = periArgument;
    const double node0 = ascNode;

    double i = 0.0;
    double node = 0.0;
    if (i0 == 0.0) {
        i = etaDeg;
        node = psiDeg + 180.0;
    } else {
        const double a = sinDeg(i0) * sinDeg(node0 - piDeg);
        const double b = -sinDeg(etaDeg) * cosDeg(i0) + cosDeg(etaDeg) * sinDeg(i0) * cosDeg(node0 - piDeg);
        node = atanDeg(a / b) + psiDeg;
        const double sinNode = sinDeg(node - psiDeg);
        if (sinNode == 0.0) {
            // A node on the line of the two ecliptics: the sine form is 0 / 0,
            // the cosine form gives the same angle.
            i = asinDeg(b / cosDeg(node - psiDeg)).value_or(std::copysign(90.0, b));
        } else {
            // At or beyond 1 in magnitude the quotient stands for an orbit
            // at right angles to the ecliptic: the arcsine's limit.
            const double quotient = a / sinNode;
            i = asinDeg(quotient).value_or(std::copysign(90.0, quotient));
        }
    }

    const double aw = -sinDeg(etaDeg) * sinDeg(node0 - piDeg);
    const double bw = sinDeg(i0) * cosDeg(etaDeg) - cosDeg(i0) * sinDeg(etaDeg) * cosDeg(node0 - piDeg);
    // With no precession and no inclination there is nothing to turn.
    const double w = (aw == 0.0 && bw == 0.0) ? w0 : w0 + atanDeg(aw / bw);

    // A negative inclination means the node found above is the descending one.
    if (i < 0.0) {
        i = std::fabs(i);
        node = node + 180.0;
    }
    // Exact for the usual node of a few hundred degrees, and it cannot loop.
    if (node >= 360.0) node = std::fmod(node, 360.0);

    AngularElements result;
    result.inclination = i0 <= 90.0 ? i : 180.0 - i;
    result.periArgument = w;
    result.ascNode = node;
    return result;
}

CometElements referredTo1950(CometElements e) {
    if (e.elementEquinox == 1950.0f) return e;
    const AngularElements reduced = reduceElements(e.inclination, e.periArgument, e.ascNode, e.elementEquinox, 1950.0f);
    e.inclination = reduced.inclination;
    e.periArgument = reduced.periArgument;
    e.ascNode = reduced.ascNode;
    e.elementEquinox = 1950.0f;
    return e;
}

}  // namespace orbit
