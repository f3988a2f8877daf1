// The daily Moon and Sun against almanac values and the shared angle function.
#include <gtest/gtest.h>

#include <cmath>

#include "daily/constants.hpp"
#include "daily/moon.hpp"
#include "daily/sun_for_day.hpp"

namespace daily {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

TEST(FullCircleAngle, CoversEveryQuadrantAndTheAxes) {
    struct Case {
        float y, x;
        double expected;
    };
    const Case cases[] = {
        {0, 1, 0},           {1, 1, 45 * DEG},   {1, 0, 90 * DEG},   {1, -1, 135 * DEG},
        {0, -1, 180 * DEG},  {-1, -1, 225 * DEG}, {-1, 0, 270 * DEG}, {-1, 1, 315 * DEG},
        {0, 0, 90 * DEG},    // the null vector points at pi/2
        {-1e-9f, 1, 0},      // a hair below one turn is the same direction as 0
    };
    for (const auto& c : cases) {
        const float a = fullCircleAngle(c.y, c.x);
        EXPECT_NEAR(a, c.expected, 1e-6) << c.y << "," << c.x;
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, TWO_PI32);
    }
}

// 1992 April 12, 0h dynamical time (4485 days after 1980 January 1):
// geocentric Moon lambda 133.1627, beta -3.2291, alpha 134.6885, delta 13.7684
// degrees (a worked example of a full lunar theory).  The series here keeps
// only six longitude and four latitude terms; the terms left out add up to
// about 0.4 degree in longitude and 0.1 in latitude.
TEST(MoonPosition, AgreesWithAFullTheoryWithinTheOmittedTerms) {
    const MoonPlace moon = moonPosition(4485.0f);
    EXPECT_FALSE(moon.failed);
    EXPECT_NEAR(std::remainder(moon.longitude / DEG - 133.1627, 360.0), 0.0, 0.5);
    EXPECT_NEAR(moon.latitude / DEG, -3.2291, 0.2);
    EXPECT_NEAR(moon.rightAscension / DEG, 134.6885, 0.5);
    EXPECT_NEAR(moon.declination / DEG, 13.7684, 0.5);
}

TEST(MoonPosition, RightAscensionStaysWithinOneTurn) {
    for (float t = -40000; t < 40000; t += 97.3f) {
        const MoonPlace moon = moonPosition(t);
        EXPECT_GE(moon.rightAscension, 0.0f) << t;
        EXPECT_LT(moon.rightAscension, TWO_PI32) << t;
        // 23.4 degrees of obliquity plus 5.1 of orbit inclination, and a little series.
        EXPECT_LT(std::fabs(moon.declination), float(29.5 * 3.14159265 / 180)) << t;
    }
}

TEST(MoonPhase, PercentFromTheElongation) {
    struct Case {
        float elongationDeg;
        int percent;
    };
    // p = floor(50 (1 - cos elongation)).
    const Case cases[] = {{0, 0}, {180, 100}, {45, 14}, {100, 58}, {135, 85}, {170, 99}, {10, 0}, {20, 3}};
    const float sunLongitude = 0.0f;
    for (const auto& c : cases) {
        const auto percent = moonPhasePercent(float(sunLongitude + c.elongationDeg * DEG), sunLongitude);
        ASSERT_TRUE(percent.has_value());
        EXPECT_EQ(*percent, c.percent) << c.elongationDeg;
    }
}

// New Moon 2000 January 6 18:14 UT and full Moon January 21 04:40 UT
// (the total lunar eclipse), as days from 1980 January 1, 0h.
TEST(MoonPhase, NewAndFullMoonOfTheAlmanac) {
    const float newMoon = 7310.26f, fullMoon = 7325.19f;
    const auto dark = moonPhasePercent(moonPosition(newMoon).longitude, sunForDay(newMoon).trueLongitude);
    const auto lit = moonPhasePercent(moonPosition(fullMoon).longitude, sunForDay(fullMoon).trueLongitude);
    ASSERT_TRUE(dark && lit);
    EXPECT_LE(*dark, 1);
    EXPECT_GE(*lit, 99);
}

TEST(SunForDay, StartsFromTheEpochValues) {
    const SunOfDay sun = sunForDay(0);
    EXPECT_NEAR(sun.meanLongitude, 4.8837662, 1e-6);
    // Early January the Sun is past perihelion: the equation of the centre is
    // small and negative.
    EXPECT_LT(sun.trueLongitude, sun.meanLongitude);
    EXPECT_GT(sun.trueLongitude, sun.meanLongitude - 0.002f);
}

// 1992 October 13, 0h dynamical time (4669 days): the Sun's true geometric
// longitude 199.9099 degrees, apparent alpha 198.3808 and delta -7.7851
// (aberration and nutation, absent here, move them by under 0.01 degree).
TEST(SunForDay, AgreesWithTheAlmanac) {
    const SunOfDay sun = sunForDay(4669.0f);
    EXPECT_NEAR(std::remainder(sun.trueLongitude / DEG - 199.9099, 360.0), 0.0, 0.03);
    EXPECT_NEAR(sun.rightAscension / DEG, 198.3808, 0.03);
    EXPECT_NEAR(sun.declination / DEG, -7.7851, 0.03);
}

TEST(SunForDay, DeclinationFollowsTheSeasons) {
    // 1991 December 22 (4373.5 days) and 1992 June 21 (4555.5 days).
    EXPECT_NEAR(sunForDay(4373.5f).declination, -23.44 * DEG, 0.01);
    EXPECT_NEAR(sunForDay(4555.5f).declination, 23.44 * DEG, 0.01);
}

}  // namespace
}  // namespace daily

TEST(DayInstant, CountsDynamicalDaysToLocalNoon) {
    // Greenwich: local mean noon is half a day after 0h; 51 s of dynamical time on top.
    EXPECT_NEAR(daily::dayInstant(-3449.5f, 0.5f), 0.50059, 1e-6);
    // 75 degrees west: noon comes 5 hours later.
    // 1992 March 15 at 75 degrees west: 4457 + 0.5 + 0.208333, then 0.00059 + 2.2e-8 * 4457.7.
    EXPECT_NEAR(daily::dayInstant(1007.5f, 0.5f + 75.0f / 360.0f), 4457.70902, 1e-3);
}
