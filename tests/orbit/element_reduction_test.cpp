#include "orbit/element_reduction.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using orbit::reduceElements;

struct Angles {
    double inclination, periArgument, ascNode;
};

void expectAngles(const orbit::AngularElements& got, const Angles& want, double tolerance) {
    EXPECT_NEAR(got.inclination, want.inclination, tolerance);
    EXPECT_NEAR(got.periArgument, want.periArgument, tolerance);
    EXPECT_NEAR(got.ascNode, want.ascNode, tolerance);
}

TEST(ReduceElements, MatchesThePublishedReductionOfEnckesElements) {
    // The textbook reduces Encke's B1950.0 elements (i 11.93911, omega
    // 186.24444, node 334.04096) to J2000.0 (11.94524, 186.23352, 334.75006)
    // with the modern precession and the FK4-FK5 equinox correction; the
    // older polynomials used here agree to about an arcsecond.
    constexpr double ARCSECOND_OR_SO = 0.0005;
    expectAngles(reduceElements(11.93911, 186.24444, 334.04096, 1950.0f, 2000.0f), {11.94524, 186.23352, 334.75006},
                 ARCSECOND_OR_SO);
    expectAngles(reduceElements(11.94524, 186.23352, 334.75006, 2000.0f, 1950.0f), {11.93911, 186.24444, 334.04096},
                 ARCSECOND_OR_SO);
}

TEST(ReduceElements, EqualEquinoxesLeaveTheElementsAlone) {
    const Angles cases[] = {
        {162.23932, 111.84658, 58.14397},  // Halley, retrograde
        {89.43, 130.5887, 282.4707},       // Hale-Bopp, nearly at right angles
        {11.94524, 186.23352, 334.75006},
        {5.0, 359.9, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ascNode);
        expectAngles(reduceElements(c.inclination, c.periArgument, c.ascNode, 1950.0f, 1950.0f), c, 1e-9);
    }
}

TEST(ReduceElements, ThereAndBackAgain) {
    const Angles cases[] = {
        {162.23932, 111.84658, 58.14397}, {89.43, 130.5887, 282.4707}, {128.9375, 37.27866, 61.01043},
        {44.053, 209.12, 308.15},         {1.0, 10.0, 174.3},           {30.0, 0.0, 354.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ascNode);
        const auto there = reduceElements(c.inclination, c.periArgument, c.ascNode, 1950.0f, 2024.5f);
        const auto back = reduceElements(there.inclination, there.periArgument, there.ascNode, 2024.5f, 1950.0f);
        // The node is kept below 360, the argument of perihelion is not.
        EXPECT_GE(there.ascNode, 0.0);
        EXPECT_LT(there.ascNode, 360.0);
        expectAngles(back, c, 2e-6);
    }
}

TEST(ReduceElements, OrbitInTheOldEclipticHasItsNodeOnTheNewOne) {
    // Between 1950 and 2000 the ecliptic turns by 23.53" about a line at
    // 174.287 degrees of the 1950 equinox, 174.985 degrees of the 2000 one.
    // An orbit lying in the old ecliptic is inclined by that much to the new
    // one, with its ascending node half a turn from that line.
    const auto forward = reduceElements(0.0, 50.0, 123.0, 1950.0f, 2000.0f);
    EXPECT_NEAR(forward.inclination * 3600.0, 23.53, 0.01);
    EXPECT_NEAR(forward.ascNode, 174.985 + 180.0, 0.001);
    const auto backward = reduceElements(0.0, 50.0, 123.0, 2000.0f, 1950.0f);
    EXPECT_NEAR(backward.inclination * 3600.0, 23.53, 0.01);
    EXPECT_NEAR(backward.ascNode, 174.287, 0.001);
}

TEST(ReduceElements, NodeOnTheLineOfTheTwoEcliptics) {
    // A node exactly on the line about which the ecliptic turns (Pi, at
    // 174.985 degrees of 2000.0, formed here as the reduction forms it so
    // that the sine of the node's offset is exactly 0): the orbit turns
    // with the ecliptic, by the whole 23.53", and its node stays on the line,
    // 174.287 degrees of 1950.0.  A sine form alone would be 0 / 0 here.
    const double t0 = (2000.0 - 1900.0) / 1000.0, t = (1950.0 - 1900.0) / 1000.0 - t0;
    const double lineDeg =
        (626222.9988 + 32869.0 * t0 + 56.0 * t0 * t0 - (8694.0 + 55.0 * t0) * t + 3.0 * t * t) / 3600.0;
    const auto got = reduceElements(30.0, 100.0, lineDeg, 2000.0f, 1950.0f);
    EXPECT_NEAR((got.inclination - 30.0) * 3600.0, 23.53, 0.01);
    EXPECT_NEAR(got.ascNode, 174.287, 0.001);
}

TEST(ReduceElements, OrbitAtRightAnglesStaysDefined) {
    // Near 90 degrees the arcsine meets the end of its domain.
    for (double node : {0.0, 84.3, 174.2866, 200.0, 264.2866, 359.0}) {
        SCOPED_TRACE(node);
        const auto r = reduceElements(90.0, 45.0, node, 2000.0f, 1950.0f);
        EXPECT_FALSE(std::isnan(r.inclination));
        EXPECT_NEAR(r.inclination, 90.0, 0.01);
        EXPECT_LE(r.inclination, 90.0);
        // The node moves by the precession, about 0.7 degrees, whatever its quadrant.
        double moved = r.ascNode - node;
        if (moved > 180) moved -= 360;
        if (moved < -180) moved += 360;
        EXPECT_NEAR(moved, -0.7, 0.1);
    }
}

}  // namespace
