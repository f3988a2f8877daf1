#include "precise/orbit_elements.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../example_comets.hpp"

namespace {

orbit::CometElements encke1990(float equinox, double i, double w, double node) {
    orbit::CometElements e = test_comets::encke1990();
    e.cometName.clear();
    e.elementEquinox = equinox;
    e.inclination = i;
    e.periArgument = w;
    e.ascNode = node;
    return e;
}

TEST(OrbitElementsOf, B1950ElementsBecomeThePublishedJ2000Ones) {
    // Encke's 1990 elements, B1950.0 (i 11.93911, omega 186.24444, node
    // 334.04096), are published for J2000.0 as 11.94524, 186.23352, 334.75006
    // (FK4 to FK5); the published figures have five decimals.
    constexpr double LAST_PUBLISHED_DIGIT = 1.5e-5;
    const test_comets::AnglesDeg& b1950 = test_comets::ENCKE_1990_B1950;
    const auto got =
        precise::orbitElementsOf(encke1990(1950.0f, b1950.inclination, b1950.periArgument, b1950.ascNode));
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->inclinationDeg, 11.94524, LAST_PUBLISHED_DIGIT);
    EXPECT_NEAR(got->perihelionArgumentDeg, 186.23352, LAST_PUBLISHED_DIGIT);
    EXPECT_NEAR(got->ascendingNodeDeg, 334.75006, LAST_PUBLISHED_DIGIT);
    // The perihelion is 1990 Oct 28.54502 TT (Julian day by hand: Oct 28.0
    // is 2448192.5).
    EXPECT_NEAR(got->perihelionTtJd, 2448193.04502, 1e-9);
    EXPECT_EQ(got->perihelionDistanceAu, 0.3308859);
    EXPECT_EQ(got->eccentricity, 0.8502196);
    EXPECT_FALSE(got->epochTtJd);
}

TEST(OrbitElementsOf, JulianEquinoxesPrecessWithTheIau1976Angles) {
    // Longitudes counted from the equinox of 2050.0 are larger by the
    // general precession, 5029.0966" T + 1.111" T^2 (IAU 1976), 0.69856 degrees in
    // 50 years; the ecliptic's own tilt of 23.5" in that time moves a node of
    // an orbit inclined 30 degrees by at most 23.5" cot 30 = 0.0113 degrees.
    const auto got = precise::orbitElementsOf(encke1990(2050.0f, 30.0, 40.0, 100.0));
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->ascendingNodeDeg, 100.0 - 0.69856, 0.0113);
    EXPECT_NEAR(got->inclinationDeg, 30.0, 23.5 / 3600.0);
}

TEST(OrbitElementsOf, J2000ElementsAreKeptAsTheyAreWithTheEpochOnTheTtScale) {
    auto e = encke1990(2000.0f, 11.94524, 186.23352, 334.75006);
    e.osculationEpoch = civil::Date{.year = 2026, .month = 1, .day = 3};
    const auto got = precise::orbitElementsOf(e);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->inclinationDeg, 11.94524);
    EXPECT_EQ(got->perihelionArgumentDeg, 186.23352);
    EXPECT_EQ(got->ascendingNodeDeg, 334.75006);
    ASSERT_TRUE(got->epochTtJd);
    EXPECT_EQ(*got->epochTtJd, 2461043.5);
}

TEST(OrbitElementsOf, RetrogradeAndEclipticOrbitsKeepTheirDirection) {
    // Halley, B1950.0 -> J2000.0: retrograde stays retrograde.  Expected:
    // Skyfield's SPICE frames ECLIPB1950 and ECLIPJ2000 (the same FK4 to FK5
    // rotation, B1950's obliquity 84404.836") applied to the orbit's vectors.
    constexpr double SAME_ROTATION = 2e-6;  // degrees, the rounding of the obliquities
    orbit::CometElements halley;
    halley.elementEquinox = 1950.0f;
    halley.periYear = 1986;
    halley.periMonth = 2;
    halley.periDay = 9.43867;
    halley.periDistance = 0.5870992;
    halley.eccentricity = 0.9672725;
    halley.periArgument = 111.84658;
    halley.ascNode = 58.14397;
    halley.inclination = 162.23932;
    const auto got = precise::orbitElementsOf(halley);
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->inclinationDeg, 162.2421949, SAME_ROTATION);
    EXPECT_NEAR(got->perihelionArgumentDeg, 111.8657845, SAME_ROTATION);
    EXPECT_NEAR(got->ascendingNodeDeg, 58.8606708, SAME_ROTATION);
}

TEST(OrbitElementsOf, RefusesWhatNoOrbitCanBe) {
    constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    const auto base = encke1990(2000.0f, 11.94524, 186.23352, 334.75006);
    struct Case {
        const char* what;
        void (*spoil)(orbit::CometElements&);
    };
    const Case cases[] = {
        {"q zero", [](orbit::CometElements& e) { e.periDistance = 0.0; }},
        {"q negative", [](orbit::CometElements& e) { e.periDistance = -0.5; }},
        {"e negative", [](orbit::CometElements& e) { e.eccentricity = -1e-9; }},
        {"e NaN", [](orbit::CometElements& e) { e.eccentricity = NAN_VALUE; }},
        {"q infinite", [](orbit::CometElements& e) { e.periDistance = INF; }},
        {"angle NaN", [](orbit::CometElements& e) { e.ascNode = NAN_VALUE; }},
        {"day infinite", [](orbit::CometElements& e) { e.periDay = INF; }},
        {"month 13", [](orbit::CometElements& e) { e.periMonth = 13; }},
        {"equinox NaN", [](orbit::CometElements& e) { e.elementEquinox = float(NAN_VALUE); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = base;
        c.spoil(e);
        EXPECT_FALSE(precise::orbitElementsOf(e));
    }
}

}  // namespace
