#include "precise/two_body.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "precise/comet_orbit.hpp"

namespace {

using precise::CometOrbit;
using precise::OrbitElements;
using precise::StateVector;
using Vector = std::array<double, 3>;

constexpr double DEG = 3.14159265358979323846 / 180.0;

struct SkyfieldCase {
    const char* name;
    int year, month;
    double day, q, e, w, node, i, ttJd;
    Vector position, velocity;
};

const SkyfieldCase SKYFIELD_CASES[] = {
#include "two_body_cases.inc"
};

double distance(const Vector& a, const Vector& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
double length(const Vector& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

OrbitElements elementsOf(double perihelionJd, double q, double e, double w = 0, double node = 0, double i = 0) {
    return {.perihelionTtJd = perihelionJd, .perihelionDistanceAu = q, .eccentricity = e, .inclinationDeg = i,
            .ascendingNodeDeg = node, .perihelionArgumentDeg = w, .epochTtJd = {}};
}

TEST(TwoBodyOrbit, MatchesSkyfieldForEveryKindOfConic) {
    // Skyfield solves the same conic (the same k^2, the same J2000 ecliptic)
    // with SPICE's prop2b; both sides work in doubles.  1e-9 AU (150 m) is a
    // thousandth of an arcsecond at 1 AU, far below what any place needs,
    // and still catches a wrong frame, constant or time (a microday moves a
    // comet near the Sun by 1e-8 AU).
    constexpr double POSITION_AU = 1e-9;
    constexpr double VELOCITY_AU_PER_DAY = 1e-11;
    for (const auto& c : SKYFIELD_CASES) {
        SCOPED_TRACE(std::string(c.name) + " at JD " + std::to_string(c.ttJd));
        orbit::CometElements raw;
        raw.periYear = float(c.year);
        raw.periMonth = float(c.month);
        raw.periDay = c.day;
        raw.periDistance = c.q;
        raw.eccentricity = c.e;
        raw.periArgument = c.w;
        raw.ascNode = c.node;
        raw.inclination = c.i;
        const auto elements = precise::orbitElementsOf(raw);
        ASSERT_TRUE(elements);
        const auto state = CometOrbit::twoBody(*elements).heliocentricAt(c.ttJd);
        ASSERT_TRUE(state);
        EXPECT_LT(distance(state->positionAu, c.position), POSITION_AU);
        EXPECT_LT(distance(state->velocityAuPerDay, c.velocity), VELOCITY_AU_PER_DAY);
    }
}

// The true anomaly and the distance at t days from perihelion, for an orbit
// laid in the ecliptic with its perihelion on the equinox line.
struct Anomaly {
    double trueAnomalyDeg, radiusAu;
};
Anomaly anomalyAt(double q, double e, double t) {
    const double jd = 2451545.0;
    const auto state = CometOrbit::twoBody(elementsOf(jd, q, e)).heliocentricAt(jd + t);
    EXPECT_TRUE(state);
    if (!state) return {};
    const Vector& p = state->positionAu;
    // back from the equator to the ecliptic: only the angle to the x axis
    // (the perihelion) matters, and the x axis is common to both
    double v = std::atan2(std::hypot(p[1], p[2]), p[0]) / DEG;
    if (t < 0) v = 360.0 - v;
    return {v, length(p)};
}

TEST(TwoBodyOrbit, MatchesThePublishedNearParabolicMotion) {
    // Meeus, Astronomical Algorithms, chapter 35 (k = 0.01720209895): the
    // true anomaly to 1e-5 degrees and the distance to 1e-6 AU as printed.
    struct Case {
        double q, e, t, v, r;
    };
    const Case cases[] = {
        {0.921326, 1.0, 138.4783, 102.74426, 2.364192},
        {0.1, 0.987, 254.9, 164.50029, 4.063777},
        {0.123456, 0.99997, -30.47, 221.9119, 0.965053},
        {3.363943, 1.05731, 1237.1, 109.40598, 10.668551},
        // Stonehouse, 1998 Aug 5.0 TD, 112.5642 days after perihelion (Meeus 34.a)
        {1.487469, 1.0, 112.5642, 66.78862, 2.133911},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const auto got = anomalyAt(c.q, c.e, c.t);
        EXPECT_NEAR(got.trueAnomalyDeg, c.v, 1e-4 * (c.v == 221.9119 ? 1.0 : 0.1));
        EXPECT_NEAR(got.radiusAu, c.r, 1e-6);
    }
}

TEST(TwoBodyOrbit, NearParabolasJoinTheParabolaSmoothly) {
    // On either side of e = 1 the conic changes kind but not shape: at
    // e = 1 +- 1e-12 the place differs from the parabola's by about
    // 1e-12 of the distance.  The parabola itself is Barker's equation by
    // hand: tan(v/2) = Y - 1/Y, Y = cbrt(W/2 + sqrt(W^2/4 + 1)),
    // W = 3 k t / sqrt(2 q^3).
    const double q = 0.5;
    for (const double t : {-36500.0, -400.0, -1.0, 0.5, 30.0, 3650.0, 365250.0}) {
        SCOPED_TRACE(t);
        const double w = 3.0 * precise::GAUSS_K * t / std::sqrt(2.0 * q * q * q);
        const double y = std::cbrt(w / 2.0 + std::sqrt(w * w / 4.0 + 1.0));
        const double s = y - 1.0 / y;
        const double r = q * (1.0 + s * s);
        const double v = 2.0 * std::atan(s) / DEG;
        for (const double e : {1.0, 1.0 - 1e-12, 1.0 + 1e-12}) {
            SCOPED_TRACE(e);
            const auto got = anomalyAt(q, e, t);
            EXPECT_NEAR(got.radiusAu, r, 1e-9 * r);
            EXPECT_NEAR(got.trueAnomalyDeg, v < 0 ? v + 360.0 : v, 1e-9);
        }
    }
}

TEST(TwoBodyOrbit, KeepsEnergyAndAngularMomentumOverCenturies) {
    // Far from perihelion in time, on every kind of orbit: a place at all,
    // and one on the same conic (the energy and the angular momentum of the
    // state at perihelion, to 1e-12 of their size).
    const double jd = 2461000.5;
    const OrbitElements orbits[] = {
        elementsOf(jd, 0.338838, 0.847233, 187.28, 334.02, 11.35),   // 2P
        elementsOf(jd, 5.797242, 0.043010, 51.84, 312.40, 9.36),     // 29P
        elementsOf(jd, 0.0936, 1.0 - 1e-12, 108.15, 220.39, 116.85),  // sungrazing near-parabola
        elementsOf(jd, 1.356487, 6.139686, 128.01, 322.15, 175.11),  // 3I/ATLAS
        elementsOf(jd, 1e-3, 50.0, 10.0, 20.0, 30.0),                // fast hyperbola skimming the Sun
    };
    for (const auto& elements : orbits) {
        SCOPED_TRACE(elements.eccentricity);
        const auto orbit = CometOrbit::twoBody(elements);
        const StateVector start = precise::perihelionState(elements);
        const auto energyOf = [](const StateVector& s) {
            return 0.5 * length(s.velocityAuPerDay) * length(s.velocityAuPerDay) - precise::SUN_GM / length(s.positionAu);
        };
        const Vector h0 = cross(start.positionAu, start.velocityAuPerDay);
        for (const double years : {-1000.0, -30.0, -1.0, 0.01, 2.0, 100.0, 1000.0}) {
            SCOPED_TRACE(years);
            const auto state = orbit.heliocentricAt(jd + 365.25 * years);
            ASSERT_TRUE(state);
            const double scale = std::fabs(energyOf(start)) + precise::SUN_GM / length(start.positionAu);
            EXPECT_NEAR(energyOf(*state), energyOf(start), 1e-12 * scale);
            // the cross product of two nearly parallel vectors far out loses
            // the digits of their lengths' product
            const double rv = length(state->positionAu) * length(state->velocityAuPerDay);
            EXPECT_LT(distance(cross(state->positionAu, state->velocityAuPerDay), h0), 1e-12 * length(h0) + 1e-15 * rv);
            EXPECT_GE(length(state->positionAu), elements.perihelionDistanceAu * (1.0 - 1e-12));
        }
    }
}

TEST(TwoBodyOrbit, GoingThereAndBackReturnsTheStart) {
    // Steps of the kind an integrator and a night's events take, and long
    // ones: forward then back lands on the start.
    const OrbitElements elements = elementsOf(2461000.5, 0.338838, 0.847233, 187.28, 334.02, 11.35);
    const StateVector start = precise::perihelionState(elements);
    for (const double dt : {1e-6, 0.3, 17.0, 1204.0, -50000.0}) {
        SCOPED_TRACE(dt);
        const auto there = precise::twoBodyStep(start, dt);
        ASSERT_TRUE(there);
        const auto back = precise::twoBodyStep(*there, -dt);
        ASSERT_TRUE(back);
        EXPECT_LT(distance(back->positionAu, start.positionAu), 1e-12 * std::max(1.0, std::fabs(dt) / 365.25));
    }
}

TEST(TwoBodyOrbit, NoConicWithoutAPlace) {
    EXPECT_FALSE(precise::twoBodyStep(StateVector{}, 1.0));
    StateVector start{{1.0, 0.0, 0.0}, {0.0, 0.0172, 0.0}};
    EXPECT_FALSE(precise::twoBodyStep(start, std::nan("")));
    EXPECT_TRUE(precise::twoBodyStep(start, 0.0));
}

TEST(TwoBodyOrbit, AnOsculatingOrbitOfATwoBodyOrbitIsTheSameOrbit) {
    const OrbitElements elements = elementsOf(2461446.7378, 0.338838, 0.847233, 187.28, 334.02, 11.35);
    const auto orbit = CometOrbit::twoBody(elements);
    EXPECT_EQ(orbit.model(), precise::OrbitModel::TwoBody);
    const auto touching = orbit.osculatingAt(2461043.5);
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->epochTtJd(), 2461043.5);
    for (const double jd : {2461043.5, 2461100.25, 2461446.7378, 2462000.0}) {
        SCOPED_TRACE(jd);
        EXPECT_LT(distance(touching->heliocentricAt(jd)->positionAu, orbit.heliocentricAt(jd)->positionAu), 1e-12);
    }
}

}  // namespace
