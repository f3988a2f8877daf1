#include <gtest/gtest.h>

#include <cmath>

#include "orbit/sun.hpp"
#include "orbit/sun_rectangular.hpp"

namespace {

constexpr double PI = 3.14159265358979323846;

// Distance between two longitudes the short way round, degrees.
double circularDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

TEST(SunTrueLongitude, MatchesWorkedAndPublishedValues) {
    // At the epoch of the theory, 1900 January 0.5: the mean longitude plus
    // the equation of the centre worked by hand for M = 358.47583 degrees.
    EXPECT_NEAR(orbit::sunTrueLongitude(2415020.0), 279.644533, 1e-6);

    // The textbook's worked Sun for 1992 October 13.0 (JD 2448908.5), of the
    // same low-precision kind with later coefficients: 199.90988 degrees.
    EXPECT_NEAR(orbit::sunTrueLongitude(2448908.5), 199.90988, 0.005);

    // Published equinoxes of 2000 (March 20 7:35 UT, September 22 17:27 UT)
    // are of the apparent longitude; the geometric one differs from it by
    // aberration and nutation, about 0.01 degrees.
    EXPECT_NEAR(circularDifference(orbit::sunTrueLongitude(2451623.816), 0.0), 0.0, 0.025);
    EXPECT_NEAR(circularDifference(orbit::sunTrueLongitude(2451810.227), 180.0), 0.0, 0.025);
}

TEST(SunTrueLongitude, AlwaysWithinOneTurn) {
    // Centuries on either side of the epoch, through many passes of 0 degrees.
    for (double jd = 2415020.0 - 40000.0; jd < 2415020.0 + 80000.0; jd += 0.37) {
        const double longitude = orbit::sunTrueLongitude(jd);
        ASSERT_GE(longitude, 0.0) << jd;
        ASSERT_LT(longitude, 360.0) << jd;
    }
}

double distance(const orbit::SunVector& s) {
    return std::sqrt(double(s.x) * s.x + double(s.y) * s.y + double(s.z) * s.z);
}

TEST(SunRectangular1950, DistanceFollowsTheEarthsOrbit) {
    // 1990: perihelion on January 4 (0.98331 AU), aphelion on July 4
    // (1.01668 AU); the Moon moves the Earth about 1e-5 AU around that.
    // Julian day 2447892.5 is 1990 January 1.0.
    double least = 10, greatest = 0;
    float leastDay = 0, greatestDay = 0;
    for (float day = 0; day < 365; day += 0.25f) {
        const float sinceNoon = day + 0.5f;
        const orbit::SunVector sun = orbit::sunRectangular1950(2447892.0f + std::floor(sinceNoon),
                                                               sinceNoon - std::floor(sinceNoon));
        const double r = distance(sun);
        if (r < least) least = r, leastDay = day;
        if (r > greatest) greatest = r, greatestDay = day;
        ASSERT_LT(std::fabs(r - 1.0), 0.0175);
    }
    EXPECT_GE(leastDay, 1.0f);  // between January 2 and 7
    EXPECT_LE(leastDay, 6.0f);
    EXPECT_GE(greatestDay, 181.0f);  // between July 1 and 7
    EXPECT_LE(greatestDay, 187.0f);
    EXPECT_NEAR(least, 0.98331, 1e-4);
    EXPECT_NEAR(greatest, 1.01668, 1e-4);
}

TEST(SunRectangular1950, MatchesTheWorkedSunOf1992October13) {
    // Distance 0.99760775 AU; longitude 199.90988 degrees of date, which is
    // 0.5972 degrees of general precession (42.78 years at 50.26") more than
    // in the frame of 1950.0.
    const orbit::SunVector sun = orbit::sunRectangular1950(2448908.0f, 0.5f);
    EXPECT_NEAR(distance(sun), 0.99760775, 1e-4);
    const double eps = 23.4457889 * PI / 180.0;
    const double eclipticY = sun.y * std::cos(eps) + sun.z * std::sin(eps);
    const double longitude = std::atan2(eclipticY, double(sun.x)) * 180.0 / PI + 360.0;
    EXPECT_NEAR(longitude, 199.90988 - 0.5972, 0.01);
    // Its ecliptic latitude is at most a few arcseconds.
    EXPECT_NEAR(-sun.y * std::sin(eps) + sun.z * std::cos(eps), 0.0, 2e-5);
}

TEST(SunRectangular1950, RunningSumsAreRoundedToSinglePrecisionAfterEachTerm) {
    // Worked off-line term by term at the widths of the series: mean
    // arguments and radians stored in 32 bits, each term formed in 64 bits
    // and the running sum rounded to 32 bits after it.  On these instants a
    // sum kept in 64 bits to the end lands one unit in the last place away
    // (in y, y and x), enough to move the seventh decimal of a printed
    // distance; the printed table must not depend on how a compiler
    // schedules the sums.
    struct Case {
        float julianDayNumber, dayFraction;
        float x, y, z;
    };
    const Case cases[] = {
        {2447944.0f, 0.5f, 0x1.c16850p-1f, -0x1.ac83acp-2f, -0x1.73a36ap-3f},  // 1990 Feb 22.0
        {2447969.0f, 0.5f, 0x1.fd3eeep-1f, -0x1.3e10e8p-5f, -0x1.134df4p-6f},  // 1990 Mar 19.0
        {2448132.0f, 0.5f, -0x1.d40ffep-1f, 0x1.93463cp-2f, 0x1.5dd5bep-3f},   // 1990 Aug 29.0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.julianDayNumber);
        const orbit::SunVector sun = orbit::sunRectangular1950(c.julianDayNumber, c.dayFraction);
        EXPECT_EQ(sun.x, c.x);
        EXPECT_EQ(sun.y, c.y);
        EXPECT_EQ(sun.z, c.z);
    }
}

TEST(SunRectangular1950, SouthernHalfChangesAtTheEquinoxes) {
    // 1990 equinoxes: March 20 21 h and September 23 7 h UT; in the frame of
    // 1950.0 the sign changes some 14 hours later.
    struct Case {
        float julianDayNumber;
        bool north;
    };
    const Case cases[] = {
        {2447970.0f, false},  // March 19.5
        {2447974.0f, true},   // March 23.5
        {2448156.0f, true},   // September 21.5
        {2448160.0f, false},  // September 25.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.julianDayNumber);
        EXPECT_EQ(orbit::sunRectangular1950(c.julianDayNumber, 0.0f).z > 0.0f, c.north);
    }
}

}  // namespace
