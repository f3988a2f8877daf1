#include "numeric/degree_trig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using numeric::Sexagesimal;

// Results of a few operations in 64 bits: a handful of ulps of the value.
constexpr double TRIG_TOLERANCE = 1e-12;

TEST(DegreeTrig, TextbookValues) {
    struct Case {
        const char* what;
        double got;
        double expected;
    };
    const Case cases[] = {
        {"sinDeg(30)", numeric::sinDeg(30), 0.5},
        {"sinDeg(-90)", numeric::sinDeg(-90), -1.0},
        {"cosDeg(60)", numeric::cosDeg(60), 0.5},
        {"cosDeg(180)", numeric::cosDeg(180), -1.0},
        {"tanDeg(45)", numeric::tanDeg(45), 1.0},
        {"tanDeg(-60)", numeric::tanDeg(-60), -std::sqrt(3.0)},
        {"asinDeg(0.5)", numeric::asinDeg(0.5).value(), 30.0},
        {"asinDeg(-sqrt(2)/2)", numeric::asinDeg(-std::sqrt(0.5)).value(), -45.0},
        {"acosDeg(0.5)", numeric::acosDeg(0.5), 60.0},
        {"acosDeg(0)", numeric::acosDeg(0), 90.0},
        {"acosDeg(-0.5)", numeric::acosDeg(-0.5), 120.0},
        {"atanDeg(1)", numeric::atanDeg(1), 45.0},
        {"atanDeg(-sqrt(3))", numeric::atanDeg(-std::sqrt(3.0)), -60.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, TRIG_TOLERANCE) << c.what;
}

TEST(DegreeTrig, InverseFunctionsGiveExactLimitsAtPlusMinusOne) {
    ASSERT_TRUE(numeric::asinDeg(1.0).has_value());
    ASSERT_TRUE(numeric::asinDeg(-1.0).has_value());
    EXPECT_EQ(*numeric::asinDeg(1.0), 90.0);
    EXPECT_EQ(*numeric::asinDeg(-1.0), -90.0);
    EXPECT_EQ(numeric::acosDeg(1.0), 0.0);
    EXPECT_EQ(numeric::acosDeg(-1.0), 180.0);
}

TEST(DegreeTrig, ArcsineBeyondItsDomainFailsVisibly) {
    for (double x : {1.0 + 1e-15, -1.0 - 1e-15, 2.0, -7.5,
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(numeric::asinDeg(x).has_value()) << x;
    }
}

TEST(DegreeTrig, ArccosineJustBeyondItsDomainStaysDefined) {
    // Rounding in a caller may push a cosine a hair past +-1: the answer must
    // stay next to the limit, not fail.
    EXPECT_NEAR(numeric::acosDeg(1.0 + 2e-16 * 4), 0.0, 1e-5);
    EXPECT_NEAR(numeric::acosDeg(-1.0 - 2e-16 * 4), 180.0, 1e-5);
    // Far out the quotient tends to +-1, whose arctangent is 45 degrees.
    EXPECT_NEAR(numeric::acosDeg(1e9), 45.0, 1e-6);
    EXPECT_NEAR(numeric::acosDeg(-1e9), 135.0, 1e-6);
}

TEST(DegreeTrig, TangentOfRightAngleIsHugeButFinite) {
    const double t = numeric::tanDeg(90);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_GT(std::fabs(t), 1e15);
}

TEST(DegreeTrig, FracPartHasNoSign) {
    EXPECT_EQ(numeric::fracPart(2.75), 0.75);
    EXPECT_EQ(numeric::fracPart(-2.75), 0.75);
    EXPECT_EQ(numeric::fracPart(-0.25), 0.25);
    EXPECT_EQ(numeric::fracPart(7.0), 0.0);
}

struct SexagesimalCase {
    const char* what;
    double x;
    double whole;
    bool wholeNegative;  // the sign bit of the whole part, zero included
    double minutes;
    double seconds;
};

TEST(Sexagesimal, SplitRoundsSecondsAndCarries) {
    const SexagesimalCase cases[] = {
        {"12.5", 12.5, 12, false, 30, 0},
        {"-12.5", -12.5, 12, true, 30, 0},
        {"-0.5 keeps a negative zero", -0.5, 0, true, 30, 0},
        {"+0.5", 0.5, 0, false, 30, 0},
        {"1/3", 1.0 / 3.0, 0, false, 20, 0},
        {"half a minute", 0.0083333, 0, false, 0, 30},
        {"5h59m59.4s", 5.0 + 59.0 / 60 + 59.4 / 3600, 5, false, 59, 59},
        {"5h59m59.5s rounds up", 5.0 + 59.0 / 60 + 59.5 / 3600 + 1e-12, 6, false, 0, 0},
        {"23h59m59.9s carries to 24", 23.0 + 59.0 / 60 + 59.9 / 3600, 24, false, 0, 0},
        {"359d59m59.9s is not reduced", 359.0 + 59.0 / 60 + 59.9 / 3600, 360, false, 0, 0},
        {"-0d59m59.7s carries to -1", -(59.0 / 60 + 59.7 / 3600), 1, true, 0, 0},
        {"7d 0m 12.4s", 7.0 + 12.4 / 3600, 7, false, 0, 12},
        {"+0", 0.0, 0, false, 0, 0},
        {"-0 counts as non-negative", -0.0, 0, false, 0, 0},
    };
    for (const SexagesimalCase& c : cases) {
        const Sexagesimal s = numeric::toSexagesimal(c.x);
        EXPECT_EQ(std::fabs(s.whole), c.whole) << c.what;
        EXPECT_EQ(std::signbit(s.whole), c.wholeNegative) << c.what;
        EXPECT_EQ(s.minutes, c.minutes) << c.what;
        EXPECT_EQ(s.seconds, c.seconds) << c.what;
    }
}

TEST(Sexagesimal, JoinTakesTheSignFromTheWholePart) {
    struct Case {
        double whole, minutes, seconds, expected;
    };
    const Case cases[] = {
        {-0.0, 30, 0, -0.5},
        {0.0, 30, 0, 0.5},
        {-12, 30, 0, -12.5},
        {12, 30, 0, 12.5},
        {-5, 6, 36, -5.11},
        {23, 59, 60, 24.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(numeric::fromSexagesimal(c.whole, c.minutes, c.seconds), c.expected)
            << c.whole << " " << c.minutes << " " << c.seconds;
    }
    EXPECT_TRUE(std::signbit(numeric::fromSexagesimal(-0.0, 30, 0)));
}

TEST(Sexagesimal, RoundTripGivesTheNearestWholeSecond) {
    struct Case {
        double x;
        double wholeSecondsValue;  // by hand: nearest whole second of x
    };
    const Case cases[] = {
        {12.3456789, 12.0 + 20.0 / 60 + 44.0 / 3600},          // 44444.444 s
        {-33.99999, -34.0},                                    // -122399.964 s
        {-0.1234, -(7.0 / 60 + 24.0 / 3600)},                  // -444.24 s
        {18.7654321, 18.0 + 45.0 / 60 + 56.0 / 3600},          // 67555.556 s
        {89.99986, 89.0 + 59.0 / 60 + 59.0 / 3600},            // 323999.496 s
    };
    for (const Case& c : cases) {
        const Sexagesimal s = numeric::toSexagesimal(c.x);
        EXPECT_NEAR(numeric::fromSexagesimal(s.whole, s.minutes, s.seconds), c.wholeSecondsValue,
                    1e-12)
            << c.x;
    }
}

}  // namespace
