#include "orbit/plane_crossings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "civil/julian_day.hpp"

namespace {

using orbit::CrossingDate;
using orbit::orbitalPlaneCrossings;

double julianDayOf(const CrossingDate& c) { return civil::dateToJulianDay(c.date); }

TEST(CrossingDateOf, HourWholeAndMinutesTruncated) {
    struct Case {
        double julianDay;
        float year, month, hour, minute;
    };
    // Julian day 2451544.5 is 2000 January 1.0.
    const Case cases[] = {
        {2451544.5 + (4.0 + 20.9 / 60.0) / 24.0, 2000, 1, 4, 20},
        {2451544.5 + (23.0 + 59.9 / 60.0) / 24.0, 2000, 1, 23, 59},
        {2451544.5 + (12.0 + 0.2 / 60.0) / 24.0, 2000, 1, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.julianDay);
        const CrossingDate d = orbit::crossingDateOf(c.julianDay);
        EXPECT_EQ(d.date.year, c.year);
        EXPECT_EQ(d.date.month, c.month);
        EXPECT_EQ(std::floor(d.date.day), 1.0);
        EXPECT_EQ(d.hour, c.hour);
        EXPECT_EQ(d.minute, c.minute);
    }
}

// On the crossings the Sun stands at the node or opposite it.  A node at an
// equinox or a few degrees from one is crossed on a date found from the
// published equinoxes (1999 September 23 11:31 UT, 2000 March 20 7:35 UT,
// 2000 September 22 17:27 UT) and the Sun's motion there: the mean 0.9856
// degrees a day times 1 + 2 e cos M, with e = 0.0167 and the mean anomaly
// M = longitude - 283 degrees averaged over the few days between (five
// degrees take 5.03 days before and 5.04 after the March equinox, 5.12
// before and 5.10 after the September one).  The geometric longitude searched for runs some 14 minutes
// ahead of the apparent one of the published times, and the short theory
// adds a quarter of an hour at most: a tolerance of 0.03 day.
constexpr double TOLERANCE_DAYS = 0.03;
constexpr double SEP_1999 = 2451444.980;  // Julian days of the equinoxes
constexpr double MAR_2000 = 2451623.816;
constexpr double SEP_2000 = 2451810.227;

struct CrossingCase {
    const char* what;
    double refDay;
    float refMonth, refYear;
    double ascNode;
    double firstExpected, secondExpected;
};

TEST(OrbitalPlaneCrossings, FindTheSunAtTheNodeAndOppositeIt) {
    // Elements of the equinox 2000.0; the reference date is the perihelion.
    const CrossingCase cases[] = {
        {"node at the equinox", 15.0, 1, 2000, 0.0, MAR_2000 - 0.0097, SEP_1999 - 0.0097},
        {"node below 10 degrees", 15.0, 1, 2000, 5.0, MAR_2000 + 5.04, SEP_1999 + 5.10},
        {"node above 350 degrees", 15.0, 1, 2000, 355.0, MAR_2000 - 5.03, SEP_1999 - 5.12},
        {"node a little below 180 degrees", 1.0, 9, 2000, 179.9, SEP_2000 - 0.10, MAR_2000 - 0.10},
        {"node a little above 180 degrees", 1.0, 9, 2000, 180.1, SEP_2000 + 0.10, MAR_2000 + 0.10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const orbit::CrossingDates found =
            orbitalPlaneCrossings({c.refYear, c.refMonth, c.refDay}, 12.0, 100.0, c.ascNode, 2000.0f);
        EXPECT_NEAR(julianDayOf(found.firstCrossing), c.firstExpected, TOLERANCE_DAYS);
        EXPECT_NEAR(julianDayOf(found.secondCrossing), c.secondExpected, TOLERANCE_DAYS);
        // Hour and minute are those of the day's fraction.
        const double hours = (found.firstCrossing.date.day - std::floor(found.firstCrossing.date.day)) * 24.0;
        EXPECT_EQ(found.firstCrossing.hour, std::floor(hours));
    }
}

TEST(OrbitalPlaneCrossings, NodeOfAnotherEquinoxIsReferredToTheDate) {
    // A node at 0 degrees of 1950.0 lies 0.7 degrees further on in 2000, so
    // the Sun reaches it about 0.7 days after the equinox.
    const orbit::CrossingDates found = orbitalPlaneCrossings({2000, 1, 15.0}, 12.0, 100.0, 0.0, 1950.0f);
    EXPECT_NEAR(julianDayOf(found.firstCrossing), MAR_2000 - 0.0097 + 0.70, 0.05);
}

TEST(OrbitalPlaneCrossings, ElementsWithoutANodeStillEndAndGiveNoDate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Nothing to find: the search must come back, and with no date that
    // could be taken for a crossing.
    const orbit::CrossingDates found = orbitalPlaneCrossings({2000, 1, 15.0}, 12.0, 100.0, nan, 2000.0f);
    for (const CrossingDate& c : {found.firstCrossing, found.secondCrossing}) {
        EXPECT_TRUE(std::isnan(c.date.day));
        EXPECT_TRUE(std::isnan(c.date.year));
        EXPECT_TRUE(std::isnan(c.hour));
    }
}

}  // namespace
