#include "dialogue/value_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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

TEST(DayCount, AMillionAtMost) {
    EXPECT_FALSE(dialogue::dayCountProblem(1000000.0f).has_value());
    EXPECT_FALSE(dialogue::dayCountProblem(0.0f).has_value());
    EXPECT_EQ(dialogue::dayCountProblem(1000001.0f), "more than 1,000,000 days");
    EXPECT_TRUE(dialogue::dayCountProblem(9007199254740992.0f).has_value());
    EXPECT_TRUE(dialogue::dayCountProblem(INFINITY).has_value());
}

}  // namespace
