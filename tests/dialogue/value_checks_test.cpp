#include "dialogue/value_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Encke 1990 (MPC): an element set every check accepts; each case spoils
// one value at or beyond a limit.
orbit::CometElements encke() {
    orbit::CometElements e;
    e.cometName = "2P/Encke";
    e.elementEquinox = 2000.0f;
    e.periYear = 1990;
    e.periMonth = 10;
    e.periDay = 28.54502;
    e.periDistance = 0.3308859;
    e.eccentricity = 0.8502196;
    e.periArgument = 186.23352;
    e.ascNode = 334.75006;
    e.inclination = 11.94524;
    return e;
}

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
        EXPECT_EQ(!dialogue::elementValueProblem(e).has_value(), c.usable) << c.what;
    }
}

TEST(SiteValues, OnTheGlobe) {
    const struct {
        float longitude, latitude, zone;
        bool usable;
    } cases[] = {
        {73.5f, 45.5f, 1, true},      {180, -90, 1, true},   {-180, 90, -5, true},
        {180.5f, 0, 1, false},        {0, -90.5f, 1, false}, {0, 0, INFINITY, false},
        {NAN, 0, 1, false},
        // Zone numbers of the clocks in use: UT-12 (8) to UT+14 (-18).
        {0, 0, 8, true},              {0, 0, -18, true},     {0, 0, 46, false},
        {0, 0, -18.5f, false},
    };
    for (const auto& c : cases) {
        site::ObserverSite site;
        site.longitude = c.longitude;
        site.latitude = c.latitude;
        site.zoneNumber = c.zone;
        EXPECT_EQ(!dialogue::siteValueProblem(site).has_value(), c.usable)
            << c.longitude << " " << c.latitude << " " << c.zone;
    }
}

// Month lengths by the Gregorian rule, hand-checked: 1900 is no leap year,
// 2000 and 1996 are.
TEST(TypedDates, FirstDayIsADayOfTheCalendar) {
    const struct {
        float year, month, day;
        const char* reason;  // nullptr: accepted
    } cases[] = {
        {1997, 4, 1, nullptr},
        {1997, 2, 28, nullptr},
        {1996, 2, 29, nullptr},
        {2000, 2, 29, nullptr},
        {-50, 6, 1, nullptr},
        {9999, 12, 31, nullptr},
        {1997, 2, 29, "February 1997 has 28 days"},
        {1900, 2, 29, "February 1900 has 28 days"},
        {1997, 2, 30, "February 1997 has 28 days"},
        {1997, 4, 31, "April 1997 has 30 days"},
        {1997, 4, 0, "April 1997 has 30 days"},
        {1997, 13, 1, "a month is a whole number from 1 to 12"},
        {1997, 0, 0, "a month is a whole number from 1 to 12"},
        {1997, 4.5f, 1, "a month is a whole number from 1 to 12"},
        {1997, 4, 1.5f, "the first day is a whole day, without a fraction"},
        {10000, 1, 1, "a year is within 9999 either way"},
        {-10000, 1, 1, "a year is within 9999 either way"},
        {1997.5f, 1, 1, "a year is a whole number"},
    };
    for (const auto& c : cases) {
        const auto problem = dialogue::firstDayProblem(c.year, c.month, c.day);
        EXPECT_EQ(problem.value_or("accepted"), c.reason ? c.reason : "accepted")
            << c.year << "," << c.month << "," << c.day;
    }
}

// The perihelion day carries the fraction of the day: 1.0 to the month's
// length + 1 (the end of its last day).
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
        EXPECT_EQ(!dialogue::perihelionDateProblem(c.year, c.month, c.day).has_value(), c.accepted)
            << c.year << "," << c.month << "," << c.day;
    }
    EXPECT_EQ(dialogue::perihelionDateProblem(1997, 2, 30.0), "February 1997 has 28 days: the day is 1 to 29 with its fraction");
}

TEST(TypedAngles, DegreesMinutesAndSecondsOnTheGlobe) {
    const struct {
        double limit;
        float deg, min, sec, angle;
        const char* reason;
    } cases[] = {
        {180, 73, 34, 5, 73.568f, nullptr},
        {180, 180, 0, 0, 180, nullptr},
        {90, 90, 0, 0, -90, nullptr},
        {90, -1, 30, 0, -0.5f, nullptr},  // the sign on the degrees only
        {180, 181, 0, 0, 181, "degrees of longitude are 180 at most"},
        {90, 91, 0, 0, 91, "degrees of latitude are 90 at most"},
        {90, 89, 60, 0, 90, "minutes are below 60"},
        {90, 45, 30, 60, 45.5f, "seconds are below 60"},
        {90, 90, 0, 1, 90.0003f, "a latitude is 90 degrees at most"},
        {180, 180, 30, 0, 180.5f, "a longitude is 180 degrees at most"},
    };
    for (const auto& c : cases) {
        const auto problem =
            dialogue::anglePartsProblem(c.limit == 90 ? "latitude" : "longitude", c.limit, c.deg, c.min, c.sec, c.angle);
        EXPECT_EQ(problem.value_or("accepted"), c.reason ? c.reason : "accepted") << c.deg << "," << c.min << "," << c.sec;
    }
}

TEST(TypedElements, PerihelionDistanceAndEccentricity) {
    EXPECT_FALSE(dialogue::perihelionDistanceProblem(0.0055).has_value());
    EXPECT_EQ(dialogue::perihelionDistanceProblem(0.0), "a perihelion distance is above 0");
    EXPECT_TRUE(dialogue::perihelionDistanceProblem(-1.0).has_value());
    EXPECT_TRUE(dialogue::perihelionDistanceProblem(INFINITY).has_value());
    EXPECT_FALSE(dialogue::eccentricityProblem(0.0).has_value());
    EXPECT_FALSE(dialogue::eccentricityProblem(3.3565).has_value());
    EXPECT_EQ(dialogue::eccentricityProblem(-0.1), "an eccentricity is 0 or more");
}

TEST(DayCount, AMillionAtMost) {
    EXPECT_FALSE(dialogue::dayCountProblem(1000000.0f).has_value());
    EXPECT_FALSE(dialogue::dayCountProblem(0.0f).has_value());
    EXPECT_EQ(dialogue::dayCountProblem(1000001.0f), "more than 1,000,000 days");
    EXPECT_TRUE(dialogue::dayCountProblem(9007199254740992.0f).has_value());
    EXPECT_TRUE(dialogue::dayCountProblem(INFINITY).has_value());
}

}  // namespace
