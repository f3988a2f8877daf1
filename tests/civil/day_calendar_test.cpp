#include "civil/day_calendar.hpp"

#include <gtest/gtest.h>

namespace civil {
namespace {

struct DatedValue {
    float year, month, day;
    float expected;
};

// Julian days at 0h UT from the almanac, minus 2447689.
TEST(DayNumber, IsJulianDayAtMidnightLessFixedOffset) {
    const DatedValue cases[] = {
        {1980, 1, 1, -3449.5f},   // JD 2444239.5
        {1992, 3, 15, 1007.5f},   // JD 2448696.5
        {2000, 1, 1, 3855.5f},    // JD 2451544.5
        {1900, 1, 1, -32668.5f},  // JD 2415020.5
        {1900, 3, 1, -32609.5f},  // JD 2415079.5: 1900 has no February 29
        {2024, 2, 29, 12680.5f},  // JD 2460369.5
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayNumber({c.year, c.month, c.day}), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

TEST(Weekday, MatchesTheCalendar) {
    const DatedValue cases[] = {
        {1980, 1, 1, 2},   // Tuesday
        {1992, 3, 15, 0},  // Sunday
        {2000, 1, 1, 6},   // Saturday
        {1986, 4, 8, 2},   // Tuesday
        {2024, 7, 4, 4},   // Thursday
        {1900, 3, 1, 4},   // Thursday
    };
    for (const auto& c : cases)
        EXPECT_EQ(weekdayOf(dayNumber({c.year, c.month, c.day})), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

TEST(NextDay, FollowsMonthsYearsAndLeapRule) {
    struct Case {
        Date from, to;
    };
    const Case cases[] = {
        {{1900, 2, 28}, {1900, 3, 1}},  {{2000, 2, 28}, {2000, 2, 29}}, {{1992, 2, 28}, {1992, 2, 29}},
        {{1992, 2, 29}, {1992, 3, 1}},  {{1991, 12, 31}, {1992, 1, 1}}, {{1999, 12, 31}, {2000, 1, 1}},
        {{1992, 4, 30}, {1992, 5, 1}},  {{1992, 3, 15}, {1992, 3, 16}},
    };
    for (const auto& c : cases) {
        std::array<float, 13> lengths{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const NextDay next = nextDay(c.from, lengths);
        EXPECT_FALSE(next.monthOutOfRange);
        EXPECT_EQ(next.date.year, c.to.year);
        EXPECT_EQ(next.date.month, c.to.month);
        EXPECT_EQ(next.date.day, c.to.day) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    }
}

TEST(NextDay, MonthOutsideTheTableIsAFailingStepNotAWildRead) {
    std::array<float, 13> lengths{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month of 13 typed as the first day: the length test is skipped, the
    // year still turns over.
    NextDay next = nextDay({1992, 13, 5}, lengths);
    EXPECT_TRUE(next.monthOutOfRange);
    EXPECT_EQ(next.date.year, 1993);
    EXPECT_EQ(next.date.month, 1);
    EXPECT_EQ(next.date.day, 6);
    next = nextDay({1992, 0, 40}, lengths);
    EXPECT_TRUE(next.monthOutOfRange);
    EXPECT_EQ(next.date.day, 41);
}

}  // namespace
}  // namespace civil
