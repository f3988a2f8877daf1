#include "orbit/comet_position.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit/element_reduction.hpp"

#include "../example_comets.hpp"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;

double hoursOf(const sky::RaDecParts& p) { return p.raHours + p.raMinutes / 60.0; }
double degreesOf(const sky::RaDecParts& p) {
    const double v = std::fabs(p.decDegrees) + p.decMinutes / 60.0;
    return std::signbit(p.decDegrees) ? -v : v;
}

orbit::CometElements encke1990() {
    // 2P/Encke, 1990 return, referred to 1950.0 as the report set-up does
    // before the daily loop.
    orbit::CometElements e = test_comets::encke1990();
    const orbit::AngularElements at1950 =
        orbit::reduceElements(e.inclination, e.periArgument, e.ascNode, e.elementEquinox, 1950.0f);
    e.inclination = at1950.inclination;
    e.periArgument = at1950.periArgument;
    e.ascNode = at1950.ascNode;
    return e;
}

TEST(CometPosition, EnckeMatchesThePublishedPosition) {
    // Published geocentric place for 1990 October 6.0: RA 10h 34m 14.2s,
    // Dec +19 deg 09' 31", 0.8242811 AU from the Earth, 0.6525755 AU from
    // the Sun.  RA comes to the nearest 0.1 minute and Dec to the minute, and
    // the short solar theory and the fixed frame rotation add about an
    // arcminute.
    const auto place = orbit::cometPosition(encke1990(), {1990, 10, 6.0});
    ASSERT_TRUE(place);
    const double publishedRa = 10.0 + 34.0 / 60.0 + 14.2 / 3600.0;
    const double publishedDec = 19.0 + 9.0 / 60.0 + 31.0 / 3600.0;
    EXPECT_NEAR(hoursOf(place->position), publishedRa, 0.15 / 60.0);  // 0.15 min of time
    EXPECT_NEAR(degreesOf(place->position), publishedDec, 1.5 / 60.0);
    // The published distances are those of the comet where it was when the
    // light left it, 0.0057755 d/AU * 0.8242811 AU = 0.0047606 d earlier;
    // the comet falls inwards at about 0.019 AU a day, and the distance from
    // the Earth changes by about 1e-4 AU in that time.
    EXPECT_NEAR(place->earthDistance, 0.8242811, 2e-4);
    const auto lightLeft = orbit::cometPosition(encke1990(), {1990, 10, 6.0 - 0.0047606});
    ASSERT_TRUE(lightLeft);
    // The solar distance depends only on the solver: single precision.
    EXPECT_NEAR(lightLeft->sunDistance, 0.6525755, 3e-6);
    // With the Earth held where it is the Earth distance would match to the
    // Sun's accuracy; moving both shifts it by the Earth's own 8e-5 AU at most.
    EXPECT_NEAR(lightLeft->earthDistance, 0.8242811, 1.2e-4);
}

// Elements that put the comet, at its perihelion, so far out in a given
// direction (equinox 2000.0) that the Sun's place hardly shifts it.  The
// direction is taken back to the equator of 1950.0 by the transpose of the
// published IAU 1976 precession matrix from B1950.0 to J2000.0 (Lieske 1979,
// to ten places), then to the ecliptic by the obliquity of B1950.0,
// 23 deg 26' 44.836"; an orbit at right angles to the ecliptic with the node
// at the longitude and the perihelion at the latitude points there.  The
// program's own rotation, held in 32 bits, must agree with them.
orbit::CometElements aimedAt(double raHours, double decDeg) {
    const double a = raHours * 15.0 * DEG, d = decDeg * DEG;
    const double u[3] = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
    const double r[3][3] = {{0.9999257080, -0.0111789381, -0.0048590038},
                            {0.0111789381, 0.9999375133, -0.0000271626},
                            {0.0048590038, -0.0000271579, 0.9999881946}};
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = r[0][i] * u[0] + r[1][i] * u[1] + r[2][i] * u[2];
    const double eps = (23.0 + 26.0 / 60.0 + 44.836 / 3600.0) * DEG;
    const double ye = v[1] * std::cos(eps) + v[2] * std::sin(eps);
    const double ze = -v[1] * std::sin(eps) + v[2] * std::cos(eps);
    orbit::CometElements e;
    e.elementEquinox = 1950.0f;
    e.periYear = 2001;
    e.periMonth = 5;
    e.periDay = 17.25;
    e.periDistance = 1e6;
    e.eccentricity = 1.0;
    e.inclination = 90.0;
    e.ascNode = std::atan2(ye, v[0]) / DEG;
    e.periArgument = std::asin(ze / std::hypot(v[0], ye, ze)) / DEG;
    return e;
}

TEST(CometPosition, RoundsAndSignsLikeThePrintedTable) {
    struct Case {
        double raHours, decDeg;
        float raH, raM, decD, decM;
        bool southern;
    };
    const Case cases[] = {
        {6.0, -0.3, 6, 0.0f, 0, 18, true},                  // -0 deg 18'
        {6.0, -0.005, 6, 0.0f, 0, 0, true},                 // -0 deg 0'
        {6.0, 0.3, 6, 0.0f, 0, 18, false},
        {18.0, -45.25, 18, 0.0f, 45, 15, true},
        {24.0 - 1.5 / 3600.0, 10.0, 24, 0.0f, 10, 0, false},  // 1.5 s short of 24 h
        {12.0 + 2.26 / 60.0, 30.0 + 29.0 / 60.0, 12, 2.3f, 30, 29, false},
        {3.0 + 17.94 / 60.0, 30.0 + 29.6 / 60.0, 3, 17.9f, 30, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raHours << " h " << c.decDeg << " deg");
        const orbit::CometElements e = aimedAt(c.raHours, c.decDeg);
        const auto place = orbit::cometPosition(e, {e.periYear, e.periMonth, e.periDay});
        ASSERT_TRUE(place);
        EXPECT_EQ(place->position.raHours, c.raH);
        EXPECT_FLOAT_EQ(place->position.raMinutes, c.raM);
        EXPECT_EQ(std::fabs(place->position.decDegrees), c.decD);
        EXPECT_EQ(std::signbit(place->position.decDegrees), c.southern);
        EXPECT_EQ(place->position.decMinutes, c.decM);
        EXPECT_EQ(place->sunDistance, 1e6f);
    }
}

TEST(CometPosition, NoPlaceWhereTheOrbitHasNoSolution) {
    // 2I/Borisov (equinox 2000.0 angles, close enough here) a year after
    // perihelion: beyond the reach of the near-parabolic method.
    orbit::CometElements borisov;
    borisov.periYear = 2019;
    borisov.periMonth = 12;
    borisov.periDay = 8.56458;
    borisov.periDistance = 2.00652;
    borisov.eccentricity = 3.3565;
    borisov.periArgument = 209.12;
    borisov.ascNode = 308.15;
    borisov.inclination = 44.053;
    EXPECT_FALSE(orbit::cometPosition(borisov, {2021, 1, 1.0}));
    // Near perihelion it has one.
    EXPECT_TRUE(orbit::cometPosition(borisov, {2019, 12, 20.0}));
}

}  // namespace
