#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../elements/excerpt.hpp"
#include "elements/mpc_line.hpp"
#include "precise/comet_orbit.hpp"
#include "precise/perturbed_path.hpp"
#include "precise/planet_ephemeris.hpp"
#include "precise/two_body.hpp"

namespace {

using precise::CometOrbit;
using precise::OrbitElements;
using Vector = std::array<double, 3>;

constexpr double ARCSECOND = 3.14159265358979323846 / 180.0 / 3600.0;

struct ReferencePlace {
    const char* designation;
    double ttJd;
    Vector comet, earth;  // heliocentric, AU
};

const ReferencePlace DE405_PLACES[] = {
#include "perturbed_cases.inc"
};

// The elements of the excerpt's line for a designation ("2P", "3I").
OrbitElements catalogueElements(const std::string& designation) {
    for (const auto& line : excerpt::lines()) {
        const auto reading = elements::readCometLine(line);
        if (reading.entry && reading.entry->designation == designation) {
            const auto elements = precise::orbitElementsOf(reading.entry->elements);
            if (elements) return *elements;
        }
    }
    ADD_FAILURE() << designation << " is not in the excerpt";
    return {};
}

Vector minus(const Vector& a, const Vector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double length(const Vector& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// the angle between two directions, radians
double angle(const Vector& a, const Vector& b) {
    const Vector c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::atan2(length(c), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

TEST(PerturbedOrbit, FollowsAnIndependentDe405IntegrationForTwoYearsEitherSide) {
    // The reference: SciPy's DOP853 (rtol 1e-12) under the Sun and the
    // planets of DE405, from the same osculating state at the epoch, for
    // short-period comets and one interstellar, two of them near Jupiter in
    // the window (73P 0.35 AU in 2025 April, 2.9 degrees off its two-body
    // orbit two years before the epoch; 3I/ATLAS 0.36 AU in 2026 March).
    // The program takes Jupiter to Neptune from DE405 too; what is left is
    // ERFA's theory of the inner planets and the Earth-Moon barycentre, a few
    // arcseconds off, whose pull moves these comets by about 0.001".  0.01"
    // as seen from the Earth keeps that margin and is a hundredth of what
    // an observer's comparison with the Minor Planet Center needs.
    constexpr double SEEN_FROM_THE_EARTH = 0.01 * ARCSECOND;
    auto planets = precise::PlanetEphemeris::make();
    std::string current;
    std::optional<CometOrbit> orbit;
    double worst = 0.0;
    for (const auto& place : DE405_PLACES) {
        if (place.designation != current) {
            current = place.designation;
            const OrbitElements elements = catalogueElements(current);
            orbit = CometOrbit::perturbed(elements, planets);
            ASSERT_TRUE(orbit);
            EXPECT_EQ(orbit->model(), precise::OrbitModel::Perturbed);
            EXPECT_EQ(orbit->epochTtJd(), elements.epochTtJd);
        }
        SCOPED_TRACE(current + " at JD " + std::to_string(place.ttJd));
        const auto state = orbit->heliocentricAt(place.ttJd);
        ASSERT_TRUE(state);
        const double off = angle(minus(state->positionAu, place.earth), minus(place.comet, place.earth));
        worst = std::max(worst, off);
        EXPECT_LT(off, SEEN_FROM_THE_EARTH);
    }
    RecordProperty("worst_arcsec", std::to_string(worst / ARCSECOND));
}

TEST(PerturbedOrbit, WithoutThePlanetsMassesIsTwoBodyMotion) {
    // The integration alone, against the universal-variable solution of the
    // same orbit: a milliarcsecond at the comet's distance from the Sun,
    // over two years either way, on a short-period ellipse, a distant one,
    // a sungrazing near-parabola and a strong hyperbola.
    constexpr double MILLIARCSECOND = 1e-3 * ARCSECOND;
    auto weightless = precise::PlanetEphemeris::weightless();
    for (const std::string designation : {"2P", "29P", "73P", "C/2024 G3", "3I"}) {
        SCOPED_TRACE(designation);
        const OrbitElements elements = catalogueElements(designation);
        const auto perturbed = CometOrbit::perturbed(elements, weightless);
        ASSERT_TRUE(perturbed);
        const auto twoBody = CometOrbit::twoBody(elements);
        const double epoch = *elements.epochTtJd;
        for (double days = -730.0; days <= 730.0; days += 36.5) {
            SCOPED_TRACE(days);
            const auto a = perturbed->heliocentricAt(epoch + days);
            const auto b = twoBody.heliocentricAt(epoch + days);
            ASSERT_TRUE(a && b);
            EXPECT_LT(length(minus(a->positionAu, b->positionAu)) / length(b->positionAu), MILLIARCSECOND);
        }
    }
}

TEST(PerturbedOrbit, BetweenCheckpointsThePlacesAreTheIntegratedOnes) {
    // The quintic between checkpoints against the integration carried all
    // the way to the instant: near perihelion (2P in 2027 February, the
    // sungrazing C/2024 G3 at 0.09 AU in 2025 January), near Jupiter (73P
    // in 2025 April), far out (29P).  1e-8 of the distance from the Sun is
    // 0.002" seen from there, a five-hundredth of what the places are held
    // to; the worst seen is 7e-9, 73P's near Jupiter.  The velocity to 1e-6
    // of the speed (the worst seen 1.4e-9 AU/day, 73P's again): the two-body
    // orbit touching the path at such a state strays by 7e-10 AU in half a
    // day.
    constexpr double INTERPOLATION = 1e-8;
    constexpr double VELOCITY_INTERPOLATION = 1e-6;
    for (const std::string designation : {"2P", "C/2024 G3", "73P", "29P"}) {
        SCOPED_TRACE(designation);
        const OrbitElements elements = catalogueElements(designation);
        const double epoch = *elements.epochTtJd;
        auto path = precise::PerturbedPath::start(
            *precise::twoBodyStep(precise::perihelionState(elements), epoch - elements.perihelionTtJd), epoch,
            precise::PlanetEphemeris::make());
        ASSERT_TRUE(path);
        for (double day = -730.0; day <= 730.0; day += 7.31) {
            SCOPED_TRACE(day);
            const auto a = path->stateAt(epoch + day);
            const auto b = path->integratedTo(epoch + day);
            ASSERT_TRUE(a && b);
            EXPECT_LT(length(minus(a->positionAu, b->positionAu)), INTERPOLATION * length(b->positionAu));
            EXPECT_LT(length(minus(a->velocityAuPerDay, b->velocityAuPerDay)),
                      VELOCITY_INTERPOLATION * length(b->velocityAuPerDay));
        }
    }
}

TEST(PerturbedOrbit, AnswersDoNotDependOnTheOrderOfTheQuestions) {
    // Checkpoints kept from earlier questions change where a later one
    // starts from, not what it finds: within 1e-12 AU (a microarcsecond).
    const OrbitElements elements = catalogueElements("2P");
    const double epoch = *elements.epochTtJd;
    auto planets = precise::PlanetEphemeris::make();
    auto dayByDay = CometOrbit::perturbed(elements, planets);
    ASSERT_TRUE(dayByDay);
    for (double day = -400.0; day <= 400.0; day += 1.0) ASSERT_TRUE(dayByDay->heliocentricAt(epoch + day));
    for (const double day : {-399.5, -123.25, 0.0, 0.001, 17.7, 398.9, 400.0}) {
        SCOPED_TRACE(day);
        const auto fresh = CometOrbit::perturbed(elements, planets);
        const auto a = fresh->heliocentricAt(epoch + day);
        const auto b = dayByDay->heliocentricAt(epoch + day);
        ASSERT_TRUE(a && b);
        EXPECT_LT(length(minus(a->positionAu, b->positionAu)), 1e-12);
    }
    // a copy has its own cache and the same path
    const CometOrbit copy = *dayByDay;
    EXPECT_LT(length(minus(copy.heliocentricAt(epoch + 500.0)->positionAu,
                           dayByDay->heliocentricAt(epoch + 500.0)->positionAu)),
              1e-12);
}

TEST(PerturbedOrbit, TheOsculatingOrbitTouchesThePathAndStaysCloseForANight) {
    const OrbitElements elements = catalogueElements("2P");
    const double epoch = *elements.epochTtJd;
    const auto orbit = CometOrbit::perturbed(elements);
    ASSERT_TRUE(orbit);
    const double night = epoch + 400.0;  // near perihelion, where it moves fastest
    const auto touching = orbit->osculatingAt(night);
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->model(), precise::OrbitModel::TwoBody);
    EXPECT_EQ(touching->epochTtJd(), night);
    const auto a = orbit->heliocentricAt(night);
    const auto b = touching->heliocentricAt(night);
    EXPECT_LT(length(minus(a->positionAu, b->positionAu)), 1e-15);
    // Half a day away the planets' pull moves it by (a tide of ~1e-9
    // AU/day^2) t^2 / 2: well under 1e-9 AU, a milliarcsecond at 1 AU.
    for (const double hours : {-12.0, 12.0}) {
        const auto p = orbit->heliocentricAt(night + hours / 24.0);
        const auto q = touching->heliocentricAt(night + hours / 24.0);
        EXPECT_LT(length(minus(p->positionAu, q->positionAu)), 1e-9);
    }
}

TEST(PerturbedOrbit, NeedsAnEpochAndThePlanetsYears) {
    OrbitElements elements = catalogueElements("2P");
    auto noEpoch = elements;
    noEpoch.epochTtJd.reset();
    EXPECT_FALSE(CometOrbit::perturbed(noEpoch));
    // ERFA's planets hold from 1000 to 3000 AD: no planets beyond, and so
    // no perturbed path there, though the two-body orbit has a place.
    const double year3100 = 2451545.0 + 1100.0 * 365.25;
    EXPECT_FALSE(precise::PlanetEphemeris::make()->placesAt(year3100));
    EXPECT_TRUE(precise::PlanetEphemeris::make()->placesAt(2451545.0 + 990.0 * 365.25));
    EXPECT_TRUE(CometOrbit::twoBody(elements).heliocentricAt(year3100));
    const auto orbit = CometOrbit::perturbed(elements);
    ASSERT_TRUE(orbit);
    EXPECT_FALSE(orbit->heliocentricAt(std::nan("")));
    // an epoch where there are no planets gives no perturbed orbit
    auto ancient = elements;
    ancient.epochTtJd = 1000000.5;
    EXPECT_FALSE(CometOrbit::perturbed(ancient));
}

}  // namespace
