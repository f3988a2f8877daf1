#include "cli/option_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cli {
namespace {

// Angles as observers write them, with the degrees they stand for (hand
// computation: 45 30 0 is 45.5, 73 34 5 is 73.568055...); every refusal
// has its reason.
TEST(AngleOf, DecimalAndSexagesimalWithTheHemisphere) {
    constexpr double EXACT = 1e-12;  // the parts are added in double: no rounding beyond the last bit or so
    const struct {
        const char* text;
        bool latitude;
        double degrees;  // NAN: refused
        const char* reason;
    } cases[] = {
        {"45.5", true, 45.5, nullptr},
        {"-33.87", true, -33.87, nullptr},
        {"45:30:00N", true, 45.5, nullptr},
        {"45:30N", true, 45.5, nullptr},
        {"45:30.5n", true, 45.0 + 30.5 / 60, nullptr},
        {"33d52m12sS", true, -(33.0 + 52.0 / 60 + 12.0 / 3600), nullptr},
        {"45d30mN", true, 45.5, nullptr},
        {"45d30N", true, 45.5, nullptr},
        {"45.5N", true, 45.5, nullptr},
        {"90:00:00N", true, 90.0, nullptr},
        {"73d34m05sW", false, -(73.0 + 34.0 / 60 + 5.0 / 3600), nullptr},
        {"2:21:00E", false, 2.35, nullptr},
        {"180W", false, -180.0, nullptr},
        {"-73.57", false, -73.57, nullptr},
        {"90:00:00.1N", true, NAN, "must lie from -90 to 90"},
        {"91N", true, NAN, "must lie from -90 to 90"},
        {"181", false, NAN, "must lie from -180 to 180"},
        {"45:60:00N", true, NAN, "below 60"},
        {"45:30:60N", true, NAN, "below 60"},
        {"45:30:00E", true, NAN, "a latitude takes N or S"},
        {"73d34m05sN", false, NAN, "a longitude takes E or W"},
        {"33d52m12s", true, NAN, "with N or S"},  // the s of the seconds, no hemisphere
        {"-45:30N", true, NAN, "with N or S"},    // a sign and a letter
        {"45.5:30N", true, NAN, "with N or S"},   // decimals before the last part
        {"45:30:00:10N", true, NAN, "with N or S"},
        {"1e1N", true, NAN, "with N or S"},
        {"N", true, NAN, "with N or S"},
        {"", true, NAN, "with N or S"},
        {"abc", false, NAN, "with E or W"},
    };
    for (const auto& c : cases) {
        const auto got = c.latitude ? angleOf(c.text, 90, 'N', 'S') : angleOf(c.text, 180, 'E', 'W');
        if (std::isnan(c.degrees)) {
            const Refusal* r = refusalOf(got);
            ASSERT_NE(r, nullptr) << c.text;
            EXPECT_NE(r->reason.find(c.reason), std::string::npos) << c.text << ": " << r->reason;
            EXPECT_NE(r->reason.find(std::string("'") + c.text + "'"), std::string::npos) << r->reason;
        } else {
            ASSERT_EQ(refusalOf(got), nullptr) << c.text << ": " << refusalOf(got)->reason;
            EXPECT_NEAR(std::get<double>(got), c.degrees, EXACT) << c.text;
        }
    }
}

// Dates with one-digit months and days, today and tomorrow; the same
// refusals for dates the calendar does not have.
TEST(DateOptionOf, IsoDatesShortFormsAndTodayOrTomorrow) {
    const struct {
        const char* text;
        int year, month, day;  // 0: today + daysFromToday; -1: refused
        int daysFromToday;
    } cases[] = {
        {"2026-01-05", 2026, 1, 5, 0}, {"2026-1-5", 2026, 1, 5, 0}, {"2026-12-5", 2026, 12, 5, 0},
        {"today", 0, 0, 0, 0},         {"Tomorrow", 0, 0, 0, 1},   {"TODAY", 0, 0, 0, 0},
        {"2021-2-29", -1, 0, 0, 0},    {"2026-13-1", -1, 0, 0, 0}, {"2026-001-05", -1, 0, 0, 0},
        {"26-1-5", -1, 0, 0, 0},       {"2026-1-", -1, 0, 0, 0},   {"2026/1/5", -1, 0, 0, 0},
        {"yesterday", -1, 0, 0, 0},    {"2026-1-5x", -1, 0, 0, 0}, {"", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto got = dateOptionOf(c.text);
        if (c.year < 0) {
            EXPECT_NE(refusalOf(got), nullptr) << c.text;
            continue;
        }
        ASSERT_EQ(refusalOf(got), nullptr) << c.text << ": " << refusalOf(got)->reason;
        const DateOption& option = std::get<DateOption>(got);
        EXPECT_EQ(option.date.has_value(), c.year > 0) << c.text;
        if (option.date) {
            EXPECT_EQ(option.date->year, c.year);
            EXPECT_EQ(option.date->month, c.month);
            EXPECT_EQ(option.date->day, c.day);
        } else {
            EXPECT_EQ(option.daysFromToday, c.daysFromToday) << c.text;
        }
    }
    // Tomorrow across the end of a month and of a leap February.
    const IsoDate ends[][2] = {{{2026, 1, 31}, {2026, 2, 1}}, {{2024, 2, 28}, {2024, 2, 29}}, {{2025, 12, 31}, {2026, 1, 1}}};
    for (const auto& e : ends) {
        const IsoDate next = daysAfter(e[0], 1);
        EXPECT_EQ(next.year * 10000 + next.month * 100 + next.day, e[1].year * 10000 + e[1].month * 100 + e[1].day);
    }
}

}  // namespace
}  // namespace cli
