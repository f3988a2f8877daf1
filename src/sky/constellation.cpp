#include "sky/constellation.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"
#include "sky/constellation_table.hpp"

namespace sky {

namespace {

using numeric::DEG;
constexpr double ARCSEC = DEG / 3600.0;

// Julian days of the two standard epochs; B1875.0 is the Besselian year
// 1875.0, 2415020.31352 + (1875 - 1900) * 365.242198781.
constexpr double JD_J2000 = 2451545.0;
constexpr double JD_B1875 = 2405889.258550475;

}  // namespace

EquatorialDeg precessJ2000ToB1875(double raDeg, double decDeg) {
    // IAU 1976 precession angles from J2000.0 to an epoch t Julian
    // centuries away (arcseconds).
    const double t = (JD_B1875 - JD_J2000) / 36525.0;
    const double zeta = ((0.017998 * t + 0.30188) * t + 2306.2181) * t * ARCSEC;
    const double z = ((0.018203 * t + 1.09468) * t + 2306.2181) * t * ARCSEC;
    const double theta = ((-0.041833 * t - 0.42665) * t + 2004.3109) * t * ARCSEC;

    const double ra = raDeg * DEG + zeta;
    const double dec = decDeg * DEG;
    const double a = std::cos(dec) * std::sin(ra);
    const double b = std::cos(theta) * std::cos(dec) * std::cos(ra) - std::sin(theta) * std::sin(dec);
    const double c = std::sin(theta) * std::cos(dec) * std::cos(ra) + std::cos(theta) * std::sin(dec);

    double raOut = (std::atan2(a, b) + z) / DEG;
    raOut = std::fmod(raOut, 360.0);
    if (raOut < 0.0) raOut += 360.0;
    if (raOut >= 360.0) raOut = 0.0;
    // The declination from its sine and cosine stays exact near the poles.
    return {raOut, std::atan2(c, std::hypot(a, b)) / DEG};
}

std::optional<std::string_view> constellationOf(double raHours, double decDeg) {
    if (!std::isfinite(raHours) || !std::isfinite(decDeg)) return std::nullopt;
    const EquatorialDeg at1875 = precessJ2000ToB1875(raHours * 15.0, decDeg);
    const double ra = at1875.raDeg / 15.0;
    for (const ConstellationZone& zone : constellationZones()) {
        if (at1875.decDeg >= zone.decLowDeg && ra >= zone.raLowHours && ra < zone.raHighHours) {
            return std::string_view(zone.abbreviation);
        }
    }
    return std::nullopt;  // the last zone reaches -90 degrees: not met
}

}  // namespace sky
