#include "precise/orbit_elements.hpp"

#include <array>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "civil/julian_day.hpp"
#include "numeric/degree_trig.hpp"

namespace precise {

namespace {

using Vector = std::array<double, 3>;

using numeric::DEG;
constexpr double J2000_JD = 2451545.0;
constexpr double B1950_JD = 2433282.4235;

// The instant whose mean equator and ecliptic an equinox year names.
double equinoxJd(double year) {
    if (year < 1984.0) return B1950_JD + (year - 1950.0) * 365.242198781;  // Besselian
    return J2000_JD + (year - 2000.0) * 365.25;                            // Julian
}

Vector product(const double m[3][3], const Vector& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// mean equator J2000 -> mean equator of jd (IAU 1976)
void precessionFromJ2000(double jd, double m[3][3]) { eraPmat76(J2000_JD, jd - J2000_JD, m); }

// ecliptic of the equinox -> ecliptic J2000.0
void eclipticToJ2000(double equinoxYear, double m[3][3]) {
    const double jd = equinoxJd(equinoxYear);
    double toEquator[3][3];  // ecliptic of the equinox -> its mean equator
    eraIr(toEquator);
    eraRx(-eraObl80(J2000_JD, jd - J2000_JD), toEquator);
    double precession[3][3];
    precessionFromJ2000(jd, precession);
    double fromDate[3][3];
    eraTr(precession, fromDate);  // mean equator of the equinox -> J2000
    if (equinoxYear < 1984.0) {
        // The elements of that time are referred to the FK4 system, whose
        // equinox stands half an arcsecond from FK5's: carry them to the
        // ecliptic of B1950.0, onto its equator by B1950's own obliquity,
        // 23 26' 44.836", and through the B1950 (FK4) to J2000 (FK5)
        // rotation, as the catalogues did for their J2000 elements
        // (Standish 1982).
        double toB1950[3][3];
        precessionFromJ2000(B1950_JD, toB1950);
        double withinFk4[3][3];
        eraRxr(toB1950, fromDate, withinFk4);  // equator of the equinox -> equator B1950 (IAU 1976)
        double b1950Ecliptic[3][3];
        eraIr(b1950Ecliptic);
        eraRx(eraObl80(J2000_JD, B1950_JD - J2000_JD), b1950Ecliptic);
        eraRx(-84404.836 * ERFA_DAS2R, b1950Ecliptic);  // B1950 equator -> ecliptic -> equator
        double fk4ToFk5[3][3];
        eraIr(fk4ToFk5);
        eraRz(-1152.84248596724 * ERFA_DAS2R, fk4ToFk5);
        eraRy(1002.26108439117 * ERFA_DAS2R, fk4ToFk5);
        eraRz(-1153.04066200330 * ERFA_DAS2R, fk4ToFk5);
        double step[3][3];
        eraRxr(b1950Ecliptic, withinFk4, step);
        eraRxr(fk4ToFk5, step, fromDate);
    }
    double equatorial[3][3];
    eraRxr(fromDate, toEquator, equatorial);  // ecliptic of the equinox -> equator J2000
    double toEcliptic[3][3];
    eraIr(toEcliptic);
    eraRx(eraObl80(J2000_JD, 0.0), toEcliptic);
    eraRxr(toEcliptic, equatorial, m);
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

std::optional<OrbitElements> orbitElementsOf(const orbit::CometElements& e) {
    const double values[] = {double(e.elementEquinox), double(e.periYear), double(e.periMonth), e.periDay,
                             e.periDistance, e.eccentricity, e.periArgument, e.ascNode, e.inclination};
    for (const double v : values)
        if (!finite(v)) return std::nullopt;
    if (!(e.periDistance > 0.0) || !(e.eccentricity >= 0.0)) return std::nullopt;
    if (e.periMonth < 1.0f || e.periMonth > 12.0f || e.periMonth != std::floor(e.periMonth)) return std::nullopt;
    if (e.periYear != std::floor(e.periYear)) return std::nullopt;

    OrbitElements out;
    out.perihelionTtJd = civil::dateToJulianDay({.year = e.periYear, .month = e.periMonth, .day = e.periDay});
    out.perihelionDistanceAu = e.periDistance;
    out.eccentricity = e.eccentricity;
    out.inclinationDeg = e.inclination;
    out.ascendingNodeDeg = e.ascNode;
    out.perihelionArgumentDeg = e.periArgument;
    if (e.osculationEpoch) {
        const civil::Date& d = *e.osculationEpoch;
        out.epochTtJd = civil::dateToJulianDay({.year = d.year, .month = d.month, .day = d.day});
    }
    if (e.elementEquinox == 2000.0f) return out;

    // The orbit's pole and perihelion direction in the ecliptic of the
    // equinox, turned into the ecliptic of J2000.0; the angles are read
    // back from them.
    const double i = e.inclination * DEG, node = e.ascNode * DEG, w = e.periArgument * DEG;
    const Vector pole{std::sin(i) * std::sin(node), -std::sin(i) * std::cos(node), std::cos(i)};
    const Vector perihelion{std::cos(w) * std::cos(node) - std::sin(w) * std::sin(node) * std::cos(i),
                            std::cos(w) * std::sin(node) + std::sin(w) * std::cos(node) * std::cos(i),
                            std::sin(w) * std::sin(i)};
    double m[3][3];
    eclipticToJ2000(double(e.elementEquinox), m);
    const Vector p = product(m, pole), a = product(m, perihelion);

    const double sinI = std::hypot(p[0], p[1]);
    double newNode = 0.0, newArgument = 0.0;
    if (sinI > 1e-14) {
        newNode = std::atan2(p[0], -p[1]);
        // the argument from the ascending node towards the motion
        const Vector n{std::cos(newNode), std::sin(newNode), 0.0};
        const Vector towards{p[1] * n[2] - p[2] * n[1], p[2] * n[0] - p[0] * n[2], p[0] * n[1] - p[1] * n[0]};
        newArgument = std::atan2(a[0] * towards[0] + a[1] * towards[1] + a[2] * towards[2],
                                 a[0] * n[0] + a[1] * n[1]);
    } else {
        // In the ecliptic the node is undefined: all of the angle is the
        // perihelion's longitude, counted in the direction of the motion.
        newArgument = std::atan2(a[1], a[0]) * (p[2] >= 0.0 ? 1.0 : -1.0);
    }
    const auto degrees360 = [](double rad) {
        double d = std::fmod(rad / DEG, 360.0);
        return d < 0.0 ? d + 360.0 : d;
    };
    out.inclinationDeg = std::atan2(sinI, p[2]) / DEG;
    out.ascendingNodeDeg = degrees360(newNode);
    out.perihelionArgumentDeg = degrees360(newArgument);
    return out;
}

}  // namespace precise
