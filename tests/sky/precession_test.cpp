#include "sky/precession.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sky::RaDecParts;

struct PrecessionCase {
    const char* what;
    RaDecParts start;
    float fromEquinox, toEquinox;
    // Worked by hand from the first-order rates m = 3.07234 + 0.00186 T s/yr,
    // n = 20.0468 - 0.0085 T "/yr, T centuries from 1900 to the wanted
    // equinox, then rounded to the whole second.
    float raHours, raMinutes;
    bool decNegative;
    float decDegrees, decMinutes;
};

float minutesOf(float minutes, float seconds) { return minutes + seconds / 60.0f; }

TEST(Precession, FirstOrderShiftsRoundedToTheWholeSecond) {
    const PrecessionCase cases[] = {
        // 10h +30d, back to 1950: RA falls by 2m53s, Dec rises (cos 150d < 0).
        {"10h +30d to 1950", {10, 0, 30, 0}, 2000, 1950, 9, minutesOf(57, 7), false, 30,
         minutesOf(14, 28)},
        // Below 6h the declination falls with the right ascension.
        {"3h30m -25d15m to 1950", {3, 30, -25, 15}, 2000, 1950, 3, minutesOf(27, 51), true, 25,
         minutesOf(25, 10)},
        // Forward in time both grow near 21h at a high northern declination.
        {"21h20m15.5s +62d30m to 2050", {21, 20 + 15.5f / 60, 62, 30}, 2000, 2050, 21,
         minutesOf(21, 27), false, 62, minutesOf(42, 48)},
        // At 18h the cosine of 270 degrees vanishes: the declination stays.
        {"18h keeps its declination", {18, 0, 40, minutesOf(12, 34)}, 2000, 1950, 17,
         minutesOf(58, 23), false, 40, minutesOf(12, 34)},
        // -0d10m at 12h moves north across the equator to a positive zero.
        {"-0d10m at 12h crosses the equator", {12, 0, -0.0f, 10}, 2000, 1950, 11,
         minutesOf(57, 26), false, 0, minutesOf(6, 42)},
    };
    for (const PrecessionCase& c : cases) {
        const RaDecParts got = sky::precessApprox(c.start, c.fromEquinox, c.toEquinox);
        EXPECT_EQ(got.raHours, c.raHours) << c.what;
        EXPECT_FLOAT_EQ(got.raMinutes, c.raMinutes) << c.what;
        EXPECT_EQ(std::signbit(got.decDegrees), c.decNegative) << c.what;
        EXPECT_EQ(std::fabs(got.decDegrees), c.decDegrees) << c.what;
        EXPECT_FLOAT_EQ(got.decMinutes, c.decMinutes) << c.what;
    }
}

TEST(Precession, RightAscensionNextToZeroHoursIsLeftUnreduced) {
    // 0h 0d back to 1950: RA -153.66 s (-0h 2m 34s), Dec -1002.1" (-0d 16m 42s).
    const RaDecParts got = sky::precessApprox({0, 0, 0, 0}, 2000, 1950);
    EXPECT_EQ(got.raHours, 0.0f);
    EXPECT_TRUE(std::signbit(got.raHours));
    EXPECT_FLOAT_EQ(got.raMinutes, minutesOf(2, 34));
    EXPECT_TRUE(std::signbit(got.decDegrees));
    EXPECT_EQ(got.decDegrees, 0.0f);
    EXPECT_FLOAT_EQ(got.decMinutes, minutesOf(16, 42));

    // 23h 59m 30s forward 50 years passes 24h and stays there.
    const RaDecParts late = sky::precessApprox({23, 59.5f, 0, 0}, 2000, 2050);
    EXPECT_EQ(late.raHours, 24.0f);
}

TEST(Precession, SecondsKeepTheirFractionBeforeTheOneRounding) {
    // Equal equinoxes only round.  10.995 minutes are 10m 59.7s: kept whole
    // they round to 11m 0s; cut first they would give 10m 59s.
    const RaDecParts got = sky::precessApprox({5, 10.995f, -3, 20.995f}, 2000, 2000);
    EXPECT_EQ(got.raHours, 5.0f);
    EXPECT_FLOAT_EQ(got.raMinutes, 11.0f);
    EXPECT_EQ(got.decDegrees, -3.0f);
    EXPECT_FLOAT_EQ(got.decMinutes, 21.0f);
}

}  // namespace

namespace {

// Places carried out of the sphere's ranges by a long precession, brought
// back by hand: past 24h or below 0h the hours wrap; past a pole the
// declination comes back down by as much as it went over, 12 hours round.
TEST(Precession, PlacesComeBackOntoTheSphere) {
    const struct {
        const char* what;
        sky::RaDec in, out;
    } cases[] = {
        {"within range", {5.5, -30.25}, {5.5, -30.25}},
        {"below 0h", {-0.040, 10.0}, {23.96, 10.0}},
        {"at 24h", {24.0, 1.0}, {0.0, 1.0}},
        {"past 24h", {24.25, 1.0}, {0.25, 1.0}},
        {"two turns below", {-47.5, 0.0}, {0.5, 0.0}},
        {"over the south pole", {3.0, -94.9}, {15.0, -85.1}},
        {"over the north pole", {20.0, 91.5}, {8.0, 88.5}},
        {"at the pole", {1.0, 90.0}, {1.0, 90.0}},
        {"round again", {1.0, 365.0}, {1.0, 5.0}},
        {"past the far side", {1.0, -200.0}, {13.0, 20.0}},  // -200 is +160: over the north pole
    };
    for (const auto& c : cases) {
        const sky::RaDec got = sky::onTheSphere(c.in);
        // Each case adds or subtracts whole hours and degrees: the only error is
        // the rounding of one addition.
        constexpr double EXACT = 1e-12;
        EXPECT_NEAR(got.raHours, c.out.raHours, EXACT) << c.what;
        EXPECT_NEAR(got.decDegrees, c.out.decDegrees, EXACT) << c.what;
        EXPECT_GE(got.raHours, 0.0) << c.what;
        EXPECT_LT(got.raHours, 24.0) << c.what;
    }
    // A hair below 0h is 0h, never 24h.
    EXPECT_LT(sky::onTheSphere({-1e-17, 0.0}).raHours, 24.0);
    EXPECT_TRUE(std::isnan(sky::onTheSphere({NAN, 1.0}).raHours));
}

}  // namespace
