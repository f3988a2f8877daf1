#include "orbit/orbit_solver.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using orbit::solveOrbit;

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;
constexpr double GAUSS_K = 0.01720209895;

TEST(SolveOrbit, EllipseSolvesKeplersEquation) {
    // e = 0.1, M = 5 degrees gives E = 5.554589 degrees (textbook example);
    // with a = 1 AU the time is M / k days.  v and r follow from E in closed form.
    const double e = 0.1;
    const double eccAnomaly = 5.554589 * DEG;
    const double expectedV = 2.0 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(eccAnomaly / 2));
    const double expectedR = 1.0 - e * std::cos(eccAnomaly);
    const auto solution = solveOrbit(0.9f, 0.1f, float(5.0 * DEG / 0.0172021));
    ASSERT_TRUE(solution);
    // 23 halvings of a quarter turn leave E to about 2e-7 radians.
    EXPECT_NEAR(solution->trueAnomaly, expectedV, 1e-6);
    EXPECT_NEAR(solution->radius, expectedR, 1e-6);
}

// Closed-form parabola: s^3 + 3 s = W solved by Cardano's formula.
void expectParabola(float q, float t) {
    const double w = 3.0 * GAUSS_K * t / std::sqrt(2.0 * double(q) * q * q);
    const double y = std::cbrt(w / 2.0 + std::sqrt(w * w / 4.0 + 1.0));
    const double s = y - 1.0 / y;
    double v = 2.0 * std::atan(s);
    if (v < 0) v += 2.0 * PI;
    const auto solution = solveOrbit(q, 1.0f, t);
    ASSERT_TRUE(solution);
    // Relative error of single precision through a dozen operations.
    EXPECT_NEAR(solution->trueAnomaly, v, 2e-6);
    EXPECT_NEAR(solution->radius, q * (1.0 + s * s), 2e-6 * q * (1.0 + s * s));
}

TEST(SolveOrbit, ParabolaMatchesTheClosedForm) {
    const float cases[][2] = {{1.0f, 10.0f}, {0.5f, 100.0f}, {1.48678f, -250.0f}, {0.1f, 3.0f}, {2.0f, 2000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c[0] << " t " << c[1]);
        expectParabola(c[0], c[1]);
    }
}

struct Published {
    float q, e, t;
    double vDeg, r;
};

TEST(SolveOrbit, NearParabolicOrbitsMatchPublishedValues) {
    // Worked parabolic and near-parabolic motion of the standard textbook,
    // computed there in double precision.  Single precision through some
    // twenty operations leaves about 1e-7 radians in v (0.02") and a few
    // parts in 10^7 in r; the tolerances allow a few times that.
    constexpr double V_TOL_DEG = 3e-5;
    constexpr double R_TOL_RELATIVE = 2e-6;
    const Published cases[] = {
        {0.921326f, 1.0f, 138.4783f, 102.74426, 2.364192},
        {1.487469f, 1.0f, 112.5642f, 66.78862, 2.133911},  // 1998 Apr 14.4358 to Aug 5.0
        {0.123456f, 0.99997f, -30.47f, 221.9119, 0.965053},
        {3.363943f, 1.05731f, 1237.1f, 109.40598, 10.668551},
        {0.1f, 0.987f, 254.9f, 164.50029, 4.063777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e << " t " << c.t);
        const auto solution = solveOrbit(c.q, c.e, c.t);
        ASSERT_TRUE(solution);
        EXPECT_NEAR(solution->trueAnomaly / DEG, c.vDeg, V_TOL_DEG);
        EXPECT_NEAR(solution->radius, c.r, R_TOL_RELATIVE * c.r);
    }
}

TEST(SolveOrbit, BeforePerihelionMirrorsAfter) {
    const float cases[][2] = {{0.5870992f, 0.9672725f}, {0.3308859f, 0.8502196f}, {1.0f, 1.0f}, {2.0f, 1.3f},
                              {1.0f, 0.95f}, {1.0f, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c[0] << " e " << c[1]);
        const auto after = solveOrbit(c[0], c[1], 40.0f);
        const auto before = solveOrbit(c[0], c[1], -40.0f);
        ASSERT_TRUE(after && before);
        EXPECT_GT(after->trueAnomaly, 0.0f);
        EXPECT_LT(after->trueAnomaly, PI);
        EXPECT_GT(before->trueAnomaly, PI);
        EXPECT_NEAR(before->trueAnomaly, 2.0 * PI - after->trueAnomaly, 2e-6);
        EXPECT_NEAR(before->radius, after->radius, 1e-6 * after->radius);
    }
}

TEST(SolveOrbit, MethodsAgreeAcrossTheSwitchAtEccentricity095) {
    // 0.95 runs the series, the next float below it the bisection; an orbit
    // hardly changes between them.
    const float below = std::nextafter(0.95f, 0.0f);
    for (float t : {-60.0f, 5.0f, 30.0f, 200.0f}) {
        SCOPED_TRACE(t);
        const auto series = solveOrbit(0.6f, 0.95f, t);
        const auto bisection = solveOrbit(0.6f, below, t);
        ASSERT_TRUE(series && bisection);
        EXPECT_NEAR(series->trueAnomaly, bisection->trueAnomaly, 1e-5);
        EXPECT_NEAR(series->radius, bisection->radius, 1e-5 * bisection->radius);
    }
    // At the perihelion itself the series gives its limit exactly; the
    // bisection stops within its last step of E = 0.
    const auto series = solveOrbit(0.6f, 0.95f, 0.0f);
    ASSERT_TRUE(series);
    EXPECT_EQ(series->trueAnomaly, 0.0f);
    EXPECT_EQ(series->radius, 0.6f);
    const auto bisection = solveOrbit(0.6f, below, 0.0f);
    ASSERT_TRUE(bisection);
    EXPECT_GT(bisection->trueAnomaly, 0.0f);
    EXPECT_LT(bisection->trueAnomaly, 2e-6);
    EXPECT_NEAR(bisection->radius, 0.6f, 1e-6);
}

TEST(SolveOrbit, PerihelionGivesItsLimitForEveryOrbit) {
    for (float e : {0.0f, 0.5f, 0.95f, 1.0f, 1.0001142f, 3.3565f}) {
        SCOPED_TRACE(e);
        const auto solution = solveOrbit(0.8f, e, 0.0f);
        ASSERT_TRUE(solution);
        EXPECT_NEAR(solution->trueAnomaly, 0.0, 2e-6);
        EXPECT_NEAR(solution->radius, 0.8, 1e-6);
    }
}

TEST(SolveOrbit, FarFromPerihelionOnlyOpenOrbitsHaveNoSolution) {
    // Far out the series no longer holds: a hyperbola has no other method,
    // a near-parabolic ellipse falls back to the bisection.
    EXPECT_FALSE(solveOrbit(2.00652f, 3.3565f, 400.0f));
    EXPECT_FALSE(solveOrbit(2.00652f, 3.3565f, -400.0f));

    // Halley's orbit (a = 17.9 AU) near aphelion, 38 years after perihelion:
    // E is close to pi, so r is close to a (1 + e) = 35.3 AU.
    const auto halley = solveOrbit(0.5870992f, 0.9672725f, 38.0f * 365.25f);
    ASSERT_TRUE(halley);
    EXPECT_NEAR(halley->radius, 35.3, 0.2);
}

// The ellipse's search takes the sines of its first guesses from a table.
// Held here to the search computing every sine itself, as the printed
// reports have always been made: every bit of the anomaly and the radius,
// over eccentricities, distances and days from perihelion.
float plainSearchAnomaly(float e, float m) {
    float eccAnomaly = float(double(3.14159274f) / 2.0);
    float step = float(double(3.14159274f) / 4.0);
    for (int i = 0; i < 23; ++i) {
        const float meanOfGuess = float(double(eccAnomaly) - double(e) * std::sin(double(eccAnomaly)));
        const double d = double(m) - double(meanOfGuess);
        eccAnomaly = float(double(eccAnomaly) + double(step) * (d > 0 ? 1.0 : d < 0 ? -1.0 : 0.0));
        step = float(double(step) / 2.0);
    }
    return eccAnomaly;
}

TEST(SolveOrbit, TheSearchsTableChangesNoBit) {
    constexpr float K = 0.0172021f;
    const double twoPi = 2.0 * double(3.14159274f);
    for (const float e : {0.0f, 0.2f, 0.5f, 0.8502196f, 0.9f, 0.9499f}) {
        for (const float q : {0.3308859f, 1.0f, 3.1f}) {
            const float a = float(double(q) / (1.0 - double(e)));
            for (double days = -4000.0; days <= 4000.0; days += 0.731) {
                const float t = float(days);
                const auto solved = solveOrbit(q, e, t);
                ASSERT_TRUE(solved);
                // The same reduction of the mean anomaly as the solver's.
                float m = float(double(K) * double(t) * std::pow(double(a), -1.5));
                const float sense = m > 0 ? 1.0f : m < 0 ? -1.0f : 0.0f;
                const float turns = float(std::fabs(double(m)) / twoPi);
                m = float((double(turns) - std::floor(double(turns))) * twoPi * double(sense));
                if (m < 0.0f) m = float(double(m) + twoPi);
                float side = 1.0f;
                if (m > 3.14159274f) {
                    side = -1.0f;
                    m = float(twoPi - double(m));
                }
                const float ecc = float(double(side) * double(plainSearchAnomaly(e, m)));
                float v = float(2.0 * std::atan(std::sqrt((1.0 + double(e)) / (1.0 - double(e))) *
                                                std::sin(double(ecc) / 2.0) / std::cos(double(ecc) / 2.0)));
                if (v < 0.0f) v = float(double(v) + twoPi);
                const float r = float(double(a) * (1.0 - double(e) * std::cos(double(ecc))));
                ASSERT_EQ(solved->trueAnomaly, v) << "e " << e << " q " << q << " t " << t;
                ASSERT_EQ(solved->radius, r) << "e " << e << " q " << q << " t " << t;
            }
        }
    }
}

}  // namespace
