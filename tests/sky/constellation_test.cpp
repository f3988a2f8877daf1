#include "sky/constellation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

double hours(double h, double m, double s) { return h + m / 60.0 + s / 3600.0; }
double degrees(double d, double m, double s) {
    const double v = std::fabs(d) + m / 60.0 + s / 3600.0;
    return std::signbit(d) ? -v : v;
}

struct NamedStar {
    const char* name;
    double raHours;
    double decDeg;
    const char* constellation;
};

// Bright stars close to a boundary (the distance PyEphem's lookup gives, in
// brackets), or at the two poles and the 0h line.  J2000.0 places from the
// Hipparcos catalogue; the constellations are the stars' own, including those
// the boundaries of 1930 took from the figure they once shared.
const NamedStar STARS[] = {
    {"Elnath, beta Tau (once gamma Aur) [30\"]", hours(5, 26, 17.51), degrees(28, 36, 26.8), "Tau"},
    {"Alrescha, alpha Psc [0.17 deg]", hours(2, 2, 2.82), degrees(2, 45, 49.5), "Psc"},
    {"Albireo, beta Cyg [0.3 deg]", hours(19, 30, 43.28), degrees(27, 57, 34.8), "Cyg"},
    {"Alpheratz, alpha And (once delta Peg) [0.5 deg]", hours(0, 8, 23.26), degrees(29, 5, 25.6), "And"},
    {"Algenib, gamma Peg [0.5 deg]", hours(0, 13, 14.15), degrees(15, 11, 0.9), "Peg"},
    {"Brachium, sigma Lib (once gamma Sco) [0.5 deg]", hours(15, 4, 4.22), degrees(-25, 16, 55.1), "Lib"},
    {"Alya, theta1 Ser, the tail of Serpens [0.5 deg]", hours(18, 56, 13.18), degrees(4, 12, 12.9), "Ser"},
    {"Polaris, alpha UMi [1 deg]", hours(2, 31, 49.09), degrees(89, 15, 50.8), "UMi"},
    {"Rasalgethi, alpha Her [2 deg]", hours(17, 14, 38.86), degrees(14, 23, 25.2), "Her"},
    {"Rasalhague, alpha Oph [2 deg]", hours(17, 34, 56.07), degrees(12, 33, 36.1), "Oph"},
    {"Acrux, alpha Cru [2 deg]", hours(12, 26, 35.90), degrees(-63, 5, 56.7), "Cru"},
    {"Alkaid, eta UMa [2 deg]", hours(13, 47, 32.44), degrees(49, 18, 47.8), "UMa"},
    {"Caph, beta Cas, on the 0h line of 1875", hours(0, 9, 10.69), degrees(59, 8, 59.2), "Cas"},
    {"sigma Oct, the south pole star", hours(21, 8, 46.86), degrees(-88, 57, 23.4), "Oct"},
};

TEST(Constellation, NamedStarsNearBoundariesFallInTheirOwnConstellation) {
    for (const NamedStar& star : STARS) {
        const auto found = sky::constellationOf(star.raHours, star.decDeg);
        ASSERT_TRUE(found) << star.name;
        EXPECT_EQ(std::string(*found), star.constellation) << star.name;
    }
}

struct SkyPoint {
    double raHours;
    double decDeg;
    const char* constellation;
};

// 2000 points spread over the whole sky, every constellation among them,
// none within 1' of a boundary.
const SkyPoint PYEPHEM_POINTS[] = {
#include "constellation_cases.inc"
};

TEST(Constellation, AgreesWithPyEphemOverTheWholeSky) {
    int differing = 0;
    for (const SkyPoint& p : PYEPHEM_POINTS) {
        const auto found = sky::constellationOf(p.raHours, p.decDeg);
        ASSERT_TRUE(found) << p.raHours << " h " << p.decDeg << " deg";
        if (std::string(*found) != p.constellation) {
            ++differing;
            ADD_FAILURE() << p.raHours << " h " << p.decDeg << " deg: " << *found << ", PyEphem "
                          << p.constellation;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Constellation, PolesAndTheZeroHourLine) {
    // The whole sky above +88 deg of 1875.0 is UMi, below -82.5 deg Oct, at
    // any right ascension; the 0h line is no boundary where one zone spans
    // both sides of it.
    for (double ra : {0.0, 6.0, 12.0, 18.0, 23.999999}) {
        EXPECT_EQ(sky::constellationOf(ra, 90.0).value_or(""), "UMi") << ra;
        EXPECT_EQ(sky::constellationOf(ra, -90.0).value_or(""), "Oct") << ra;
    }
    EXPECT_EQ(sky::constellationOf(23.99, 60.0).value_or(""), "Cas");
    EXPECT_EQ(sky::constellationOf(0.01, 60.0).value_or(""), "Cas");
    // Right ascensions outside 0h to 24h are the same directions.
    EXPECT_EQ(sky::constellationOf(-0.01, 60.0).value_or(""), "Cas");
    EXPECT_EQ(sky::constellationOf(24.0 + 5.0 + 26.0 / 60.0, 28.6).value_or(""),
              sky::constellationOf(5.0 + 26.0 / 60.0, 28.6).value_or("?"));
}

TEST(Constellation, NoConstellationForAPositionThatIsNotANumber) {
    EXPECT_FALSE(sky::constellationOf(std::nan(""), 10.0));
    EXPECT_FALSE(sky::constellationOf(5.0, INFINITY));
}

TEST(Constellation, PrecessionToB1875AgreesWithPyEphem) {
    // PyEphem 4.1.4: ephem.Equatorial(ra, dec, epoch=J2000) taken to the epoch
    // B1875.0 (JD 2405889.25855).  Its precession and the program's are two
    // independent rigorous ones; an arcsecond of sky is far inside what a
    // boundary lookup needs and far outside the 0.8 deg of a wrong epoch.
    struct Case {
        const char* name;
        double raHours, decDeg;     // J2000.0
        double raDeg, decDegB1875;  // B1875.0
    };
    const Case cases[] = {
        {"Polaris", hours(2, 31, 49.09), degrees(89, 15, 50.8), 18.3129370, 88.6425599},
        {"Elnath", hours(5, 26, 17.51), degrees(28, 36, 26.8), 79.5983419, 28.4935760},
        {"sigma Oct", hours(21, 8, 46.86), degrees(-88, 57, 23.4), 273.9287218, -89.2778732},
        {"12h on the equator", 12.0, 0.0, 178.3989787, 0.6960395},
    };
    constexpr double ARCSEC_DEG = 1.0 / 3600.0;
    constexpr double RAD = 3.14159265358979323846 / 180.0;
    for (const Case& c : cases) {
        const sky::EquatorialDeg p = sky::precessJ2000ToB1875(15.0 * c.raHours, c.decDeg);
        const double cosSeparation =
            std::sin(p.decDeg * RAD) * std::sin(c.decDegB1875 * RAD) +
            std::cos(p.decDeg * RAD) * std::cos(c.decDegB1875 * RAD) * std::cos((p.raDeg - c.raDeg) * RAD);
        EXPECT_LT(std::acos(std::fmin(1.0, cosSeparation)) / RAD, ARCSEC_DEG) << c.name;
        EXPECT_GE(p.raDeg, 0.0) << c.name;
        EXPECT_LT(p.raDeg, 360.0) << c.name;
    }
}

}  // namespace
