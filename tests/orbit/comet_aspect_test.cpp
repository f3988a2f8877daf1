#include "orbit/comet_aspect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "orbit/comet_position.hpp"
#include "orbit/element_reduction.hpp"

namespace {

struct PyEphemCase {
    const char* comet;
    float equinox;
    float periYear, periMonth;
    double periDay, q, e, periArgument, ascNode, inclination;
    double h, k;
    float year, month;
    double day;
    double magnitude, elongationDeg, phaseAngleDeg, tailPaDeg;
    const char* constellation;
    bool nearBoundary;
};

const PyEphemCase PYEPHEM_CASES[] = {
#include "comet_aspect_cases.inc"
};

orbit::CometElements elementsOf(const PyEphemCase& c) {
    orbit::CometElements e;
    e.cometName = c.comet;
    e.elementEquinox = c.equinox;
    e.periYear = c.periYear;
    e.periMonth = c.periMonth;
    e.periDay = c.periDay;
    e.periDistance = c.q;
    e.eccentricity = c.e;
    // The position takes elements of 1950.0, as the report set-up leaves them.
    const orbit::AngularElements at1950 =
        c.equinox == 1950.0f ? orbit::AngularElements{c.inclination, c.periArgument, c.ascNode}
                             : orbit::reduceElements(c.inclination, c.periArgument, c.ascNode, c.equinox, 1950.0f);
    e.inclination = at1950.inclination;
    e.periArgument = at1950.periArgument;
    e.ascNode = at1950.ascNode;
    e.absoluteMagnitude = c.h;
    e.slopeParameter = c.k;
    return e;
}

double angleDifferenceDeg(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Tolerances against PyEphem over the table (30 days of 7 comets, 0.3 to
// 4.2 AU from the Sun); the largest difference measured is given with each.
// PyEphem corrects for light-time and holds a magnitude to 0.01; the
// program's position is the closed-form two-body one with a short solar
// theory, in single precision.
// Magnitude: measured 0.005 (half of it PyEphem's rounding).
constexpr double MAGNITUDE_TOL = 0.02;
// Elongation and phase angle: measured 0.012 and 0.035 deg (the arcminute
// of the position; the phase angle of a comet near the Sun and the Earth
// moves most with it).
constexpr double ANGLE_TOL_DEG = 0.1;
// Tail position angle: PyEphem's is the direction of its Sun seen from its
// comet, turned by 180 deg.  The direction swings fast when the Sun stands
// nearly behind or in front of the comet, so the tolerance grows as
// 1 / sin(phase angle); measured 0.073 deg at a phase angle of 171.5 deg
// (a 0.68 deg tolerance there), 0.057 deg at 13 deg (0.44 deg).
constexpr double TAIL_PA_TOL_DEG = 0.1;

TEST(CometAspect, AgreesWithPyEphemForRealComets) {
    for (const PyEphemCase& c : PYEPHEM_CASES) {
        const std::string label = std::string(c.comet) + " " + std::to_string(int(c.year)) + "-" +
                                  std::to_string(int(c.month)) + "-" + std::to_string(int(c.day));
        const orbit::CometElements elements = elementsOf(c);
        const auto place = orbit::cometPosition(elements, {.year = c.year, .month = c.month, .day = c.day});
        ASSERT_TRUE(place) << label;
        const auto aspect = orbit::cometAspect(elements, *place);
        ASSERT_TRUE(aspect) << label;
        ASSERT_TRUE(aspect->magnitude) << label;
        EXPECT_NEAR(*aspect->magnitude, c.magnitude, MAGNITUDE_TOL) << label;
        EXPECT_NEAR(aspect->elongationDeg, c.elongationDeg, ANGLE_TOL_DEG) << label;
        EXPECT_NEAR(aspect->phaseAngleDeg, c.phaseAngleDeg, ANGLE_TOL_DEG) << label;
        ASSERT_TRUE(aspect->tailPositionAngleDeg) << label;
        const double sinPhase = std::sin(c.phaseAngleDeg * 3.14159265358979323846 / 180.0);
        EXPECT_LT(angleDifferenceDeg(*aspect->tailPositionAngleDeg, c.tailPaDeg), TAIL_PA_TOL_DEG / sinPhase)
            << label;
        ASSERT_TRUE(aspect->constellation) << label;
        // Within 0.1 deg of a boundary (by PyEphem's own lookup) either side
        // is right: the position itself is good to about an arcminute.
        if (!c.nearBoundary) {
            EXPECT_EQ(std::string(*aspect->constellation), c.constellation) << label;
        }
    }
}

TEST(CometAspect, EnckeMagnitudeFromItsPublishedDistances) {
    // 2P/Encke on 1990 October 6.0: 0.8242811 AU from the Earth and
    // 0.6525755 AU from the Sun (published), with the Minor Planet Center's
    // H 11.5 and k 6.0: 11.5 + 5 log10 0.8242811 + 15 log10 0.6525755
    // = 11.5 - 0.41962 - 2.78054 = 8.2998 (hand computation).  The position
    // gives both distances to 2e-4 AU, 0.002 magnitude.
    const PyEphemCase& encke = PYEPHEM_CASES[0];
    ASSERT_EQ(std::string(encke.comet), "encke_1990.txt");
    ASSERT_EQ(encke.h, 11.5);
    ASSERT_EQ(encke.k, 6.0);
    const orbit::CometElements elements = elementsOf(encke);
    const auto place = orbit::cometPosition(elements, {.year = 1990, .month = 10, .day = 6.0});
    ASSERT_TRUE(place);
    const auto aspect = orbit::cometAspect(elements, *place);
    ASSERT_TRUE(aspect && aspect->magnitude);
    EXPECT_NEAR(*aspect->magnitude, 8.2998, 0.003);
    EXPECT_NEAR(*orbit::totalMagnitude(11.5, 6.0, 0.8242811, 0.6525755), 8.2998, 1e-4);
}

TEST(CometAspect, NoMagnitudeWithoutBothParameters) {
    orbit::CometElements elements = elementsOf(PYEPHEM_CASES[0]);
    const auto place = orbit::cometPosition(elements, {.year = 1990, .month = 10, .day = 6.0});
    ASSERT_TRUE(place);
    elements.slopeParameter.reset();
    const auto onlyH = orbit::cometAspect(elements, *place);
    ASSERT_TRUE(onlyH);
    EXPECT_FALSE(onlyH->magnitude);
    EXPECT_TRUE(onlyH->constellation);  // the rest does not need them
    elements.absoluteMagnitude.reset();
    elements.slopeParameter = 4.0;
    EXPECT_FALSE(orbit::cometAspect(elements, *place)->magnitude);
    // A distance that is not positive has no logarithm.
    EXPECT_FALSE(orbit::totalMagnitude(5.0, 4.0, 0.0, 1.0));
    EXPECT_FALSE(orbit::totalMagnitude(5.0, 4.0, 1.0, -1.0));
    EXPECT_FALSE(orbit::totalMagnitude(5.0, 4.0, std::nan(""), 1.0));
}

// Hand-drawn triangles: the Sun 1 AU from the Earth along +x (RA 0h, Dec 0),
// the comet at a chosen geocentric vector.
orbit::CometPlace triangle(orbit::Vector3 comet) {
    orbit::CometPlace place;
    place.geometry.sun = {1.0, 0.0, 0.0};
    place.geometry.geocentric = comet;
    place.geometry.heliocentric = {comet[0] - 1.0, comet[1], comet[2]};
    place.earthDistance = float(std::hypot(comet[0], std::hypot(comet[1], comet[2])));
    place.sunDistance = float(std::hypot(comet[0] - 1.0, std::hypot(comet[1], comet[2])));
    return place;
}

TEST(CometAspect, HandDrawnTriangles) {
    struct Case {
        const char* what;
        orbit::Vector3 comet;
        double elongationDeg, phaseAngleDeg, tailPaDeg;
    };
    const Case cases[] = {
        // At RA 6h the Sun lies west, so the tail points east.
        {"quadrature east of the Sun", {0.0, 1.0, 0.0}, 90.0, 45.0, 90.0},
        {"quadrature west of the Sun", {0.0, -1.0, 0.0}, 90.0, 45.0, 270.0},
        // Straight above the Sun: the tail points to the north.
        {"north of the Sun", {1.0, 0.0, 1.0}, 45.0, 45.0, 0.0},
        {"south of the Sun", {1.0, 0.0, -1.0}, 45.0, 45.0, 180.0},
        // At the north pole of the sky, north is taken along the hour circle
        // of 0h continued over the pole; the Sun lies back along 0h, so the
        // tail, towards 12h, has position angle 0.
        {"at the celestial pole", {0.0, 0.0, 1.0}, 90.0, 45.0, 0.0},
        // Opposite the Sun, 1 AU beyond the Earth and a little north of the
        // antisolar point: the tail, pointing away from the Earth as well,
        // is seen foreshortened towards the antisolar point, south.
        {"near opposition", {-1.0, 0.0, 0.01}, 180.0 - 0.5729, 0.2865, 180.0},
    };
    for (const Case& c : cases) {
        const auto aspect = orbit::cometAspect(orbit::CometElements{}, triangle(c.comet));
        ASSERT_TRUE(aspect) << c.what;
        EXPECT_FALSE(aspect->magnitude) << c.what;
        EXPECT_NEAR(aspect->elongationDeg, c.elongationDeg, 1e-3) << c.what;
        EXPECT_NEAR(aspect->phaseAngleDeg, c.phaseAngleDeg, 1e-3) << c.what;
        ASSERT_TRUE(aspect->tailPositionAngleDeg) << c.what;
        EXPECT_LT(angleDifferenceDeg(*aspect->tailPositionAngleDeg, c.tailPaDeg), 1e-9) << c.what;
        EXPECT_GE(*aspect->tailPositionAngleDeg, 0.0) << c.what;
        EXPECT_LT(*aspect->tailPositionAngleDeg, 360.0) << c.what;
    }
}

TEST(CometAspect, TailAlongTheLineOfSightHasNoPositionAngle) {
    // Straight behind the Sun: elongation and phase angle 0, the tail points
    // at the observer and has no direction on the sky.
    const auto behind = orbit::cometAspect(orbit::CometElements{}, triangle({2.0, 0.0, 0.0}));
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->elongationDeg, 0.0);
    EXPECT_EQ(behind->phaseAngleDeg, 0.0);
    EXPECT_FALSE(behind->tailPositionAngleDeg);
    // At opposition the phase angle is 0 and the elongation 180.
    const auto opposite = orbit::cometAspect(orbit::CometElements{}, triangle({-1.0, 0.0, 0.0}));
    ASSERT_TRUE(opposite);
    EXPECT_EQ(opposite->elongationDeg, 180.0);
    EXPECT_EQ(opposite->phaseAngleDeg, 0.0);
    EXPECT_FALSE(opposite->tailPositionAngleDeg);
}

TEST(CometAspect, NoAspectForADegenerateTriangle) {
    // The comet at the Earth, or a vector that is not a number: no angle to
    // report, rather than one made up.
    EXPECT_FALSE(orbit::cometAspect(orbit::CometElements{}, triangle({0.0, 0.0, 0.0})));
    EXPECT_FALSE(orbit::cometAspect(orbit::CometElements{}, triangle({std::nan(""), 1.0, 0.0})));
    EXPECT_FALSE(orbit::cometAspect(orbit::CometElements{}, orbit::CometPlace{}));
}

}  // namespace
