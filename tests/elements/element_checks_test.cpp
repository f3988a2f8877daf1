#include "elements/element_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "../example_comets.hpp"

namespace {

// Encke 1990 (MPC): an element set every check accepts; each case spoils
// one value at or beyond a limit.
orbit::CometElements encke() { return test_comets::encke1990(); }

TEST(ElementValues, LimitsOfWhatAnOrbitCanMean) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void(orbit::CometElements&)> change;
        bool usable;
    } cases[] = {
        {"as published", [](auto&) {}, true},
        {"year -9999", [](auto& e) { e.periYear = -9999; }, true},
        {"year 10000", [](auto& e) { e.periYear = 10000; }, false},
        {"month 1", [](auto& e) { e.periMonth = 1; }, true},
        {"month 12", [](auto& e) { e.periMonth = 12; }, true},
        {"month 0", [](auto& e) { e.periMonth = 0; }, false},
        {"month 13", [](auto& e) { e.periMonth = 13; }, false},
        {"day 0", [](auto& e) { e.periDay = 0; }, true},
        {"day 32", [](auto& e) { e.periDay = 32; }, true},
        {"day 1e300", [](auto& e) { e.periDay = 1e300; }, false},
        {"day -0.5", [](auto& e) { e.periDay = -0.5; }, false},
        {"q 0", [](auto& e) { e.periDistance = 0; }, false},
        {"q 150", [](auto& e) { e.periDistance = 150; }, true},
        {"e 0", [](auto& e) { e.eccentricity = 0; }, true},
        {"e 10 (hyperbola)", [](auto& e) { e.eccentricity = 10; }, true},
        {"e -0.1", [](auto& e) { e.eccentricity = -0.1; }, false},
        {"argument -100", [](auto& e) { e.periArgument = -100; }, true},
        {"node NaN", [=](auto& e) { e.ascNode = std::nan(""); }, false},
        {"inclination infinite", [=](auto& e) { e.inclination = inf; }, false},
        {"equinox infinite", [=](auto& e) { e.elementEquinox = float(inf); }, false},
    };
    for (const auto& c : cases) {
        orbit::CometElements e = encke();
        c.change(e);
        EXPECT_EQ(!elements::elementValueProblem(e).has_value(), c.usable) << c.what;
    }
}

TEST(TypedDates, PerihelionDayWithItsFraction) {
    const struct {
        float year, month;
        double day;
        bool accepted;
    } cases[] = {
        {1997, 4, 1.13730, true}, {1997, 4, 1.0, true},   {1997, 4, 31.0, true},  {1997, 2, 29.0, true},
        {1996, 2, 30.0, true},    {1997, 4, 0.99, false}, {1997, 4, 31.01, false}, {1997, 2, 29.5, false},
        {1997, 13, 1.0, false},   {1997, 0, 15.0, false}, {10000, 1, 1.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!elements::perihelionDateProblem(c.year, c.month, c.day).has_value(), c.accepted)
            << c.year << "," << c.month << "," << c.day;
    }
    EXPECT_EQ(elements::perihelionDateProblem(1997, 2, 30.0), "February 1997 has 28 days: the day is 1 to 29 with its fraction");
}

TEST(TypedElements, PerihelionDistanceAndEccentricity) {
    EXPECT_FALSE(elements::perihelionDistanceProblem(0.0055).has_value());
    EXPECT_EQ(elements::perihelionDistanceProblem(0.0), "a perihelion distance is above 0");
    EXPECT_TRUE(elements::perihelionDistanceProblem(-1.0).has_value());
    EXPECT_TRUE(elements::perihelionDistanceProblem(INFINITY).has_value());
    EXPECT_FALSE(elements::eccentricityProblem(0.0).has_value());
    EXPECT_FALSE(elements::eccentricityProblem(3.3565).has_value());
    EXPECT_EQ(elements::eccentricityProblem(-0.1), "an eccentricity is 0 or more");
}

}  // namespace
