// The site's clock on given dates: the label, daylight saving, the UT offset
// and the working meridian, for the named zones and others.
#include "civil/zone_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "civil/zone_labels.hpp"

namespace civil {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

struct ZoneCase {
    float zone, dstFlag;
    Date date;
    const char* label;
    double utOffset;  // hours the clock is behind UT, worked out by hand
};

// The switch days from the calendar: the first Sunday of April and the last
// of October before 2007, the second Sunday of March and the first of
// November since.
TEST(ZoneClock, LabelsDaylightSavingAndOffsetOnCalendarDates) {
    const ZoneCase cases[] = {
        {1, 1, {1992, 4, 4}, "EST", 5},    // Saturday before the switch
        {1, 1, {1992, 4, 5}, "EDT", 4},    // first Sunday of April
        {1, 1, {1992, 10, 24}, "EDT", 4},  // Saturday before the last Sunday
        {1, 1, {1992, 10, 25}, "EST", 5},  // last Sunday of October
        {1, 1, {1996, 3, 31}, "EDT", 4},   // leap year: day 91 is a switch Sunday
        {1, 1, {1996, 3, 30}, "EST", 5},
        {1, 0, {1992, 7, 1}, "EST", 5},    // no daylight saving kept
        {1, 2, {1992, 7, 1}, "EDT", 4},    // a hand-edited flag of 2 counts as kept
        {1, 1, {2007, 3, 10}, "EST", 5},
        {1, 1, {2007, 3, 11}, "EDT", 4},   // second Sunday of March
        {1, 1, {2007, 11, 3}, "EDT", 4},
        {1, 1, {2007, 11, 4}, "EST", 5},   // first Sunday of November
        {1, 1, {2024, 3, 9}, "EST", 5},
        {1, 1, {2024, 3, 10}, "EDT", 4},
        {1, 1, {2024, 11, 2}, "EDT", 4},
        {1, 1, {2024, 11, 3}, "EST", 5},
        {0, 1, {1992, 1, 20}, "AST", 4},
        {2, 1, {1992, 7, 18}, "CDT", 5},
        {3, 0, {1992, 7, 18}, "MST", 7},
        {4, 1, {1992, 7, 18}, "PDT", 7},
        {5, 1, {1992, 1, 20}, "AST", 9},   // Alaska shares Atlantic's labels
        {5, 1, {1992, 7, 18}, "ADT", 8},
        {6, 1, {1992, 7, 18}, "HDT", 9},
        {-5, 1, {1992, 1, 20}, "-ST", -1},  // central Europe, one hour ahead of UT
        {-5, 1, {1992, 7, 18}, "-DT", -2},  // the North American rule still applies
        {7, 0, {1992, 7, 18}, "-ST", 11},
        {4.5f, 0, {1992, 7, 18}, "-ST", 8.5},  // half-hour zones have no name
        {4.5f, 1, {1992, 7, 18}, "-DT", 7.5},
    };
    for (const auto& c : cases) {
        const ZoneOfDay zone = ZoneClock::northAmerican(c.zone, c.dstFlag, 0).on(c.date);
        const std::string when = std::to_string(int(c.date.year)) + "-" + std::to_string(int(c.date.month)) + "-" +
                                 std::to_string(int(c.date.day)) + " zone " + std::to_string(c.zone);
        ASSERT_TRUE(zone.label.has_value()) << when;
        EXPECT_EQ(*zone.label, c.label) << when;
        EXPECT_EQ(zone.hoursBehindUt(), c.utOffset) << when;
        EXPECT_EQ(zone.daylightSaving, c.label[1] == 'D') << when;
    }
}

struct LawCase {
    float year, dayOfYear, weekday;
    bool inForce;
    const char* date;
};

// The dates of the switches as the law set them, with the day of the year
// and weekday from the calendar.
TEST(DaylightSavingInForce, FollowsTheLawOfEachYear) {
    const LawCase cases[] = {
        // Before 1967 the first Sunday of April, as from 1987.
        {1966, 92, 6, false, "1966-04-02 Sat"},
        {1966, 93, 0, true, "1966-04-03 Sun"},
        // 1967 to 1973: last Sunday of April to the last Sunday of October.
        {1967, 92, 0, false, "1967-04-02 Sun, first Sunday of April"},
        {1967, 119, 6, false, "1967-04-29 Sat"},
        {1967, 120, 0, true, "1967-04-30 Sun"},
        {1967, 301, 6, true, "1967-10-28 Sat"},
        {1967, 302, 0, false, "1967-10-29 Sun"},
        {1973, 118, 6, false, "1973-04-28 Sat"},
        {1973, 119, 0, true, "1973-04-29 Sun"},
        {1973, 300, 6, true, "1973-10-27 Sat"},
        {1973, 301, 0, false, "1973-10-28 Sun"},
        // 1974 from January 6; January 1 to 5 belong to a week that began in 1973.
        {1974, 1, 2, false, "1974-01-01 Tue"},
        {1974, 5, 6, false, "1974-01-05 Sat"},
        {1974, 6, 0, true, "1974-01-06 Sun"},
        {1974, 299, 6, true, "1974-10-26 Sat"},
        {1974, 300, 0, false, "1974-10-27 Sun"},
        {1974, 365, 2, false, "1974-12-31 Tue"},
        // 1975 from February 23.
        {1975, 1, 3, false, "1975-01-01 Wed"},
        {1975, 53, 6, false, "1975-02-22 Sat"},
        {1975, 54, 0, true, "1975-02-23 Sun"},
        {1975, 298, 6, true, "1975-10-25 Sat"},
        {1975, 299, 0, false, "1975-10-26 Sun"},
        // 1976 to 1986 as 1967 to 1973; 1976 is a leap year.
        {1976, 115, 6, false, "1976-04-24 Sat"},
        {1976, 116, 0, true, "1976-04-25 Sun"},
        {1976, 304, 6, true, "1976-10-30 Sat"},
        {1976, 305, 0, false, "1976-10-31 Sun"},
        {1986, 116, 6, false, "1986-04-26 Sat"},
        {1986, 117, 0, true, "1986-04-27 Sun"},
        {1986, 298, 6, true, "1986-10-25 Sat"},
        {1986, 299, 0, false, "1986-10-26 Sun"},
        // 1987 to 2006: first Sunday of April to the last Sunday of October.
        {1987, 94, 6, false, "1987-04-04 Sat"},
        {1987, 95, 0, true, "1987-04-05 Sun"},
        {1987, 297, 6, true, "1987-10-24 Sat"},
        {1987, 298, 0, false, "1987-10-25 Sun"},
        {2006, 91, 6, false, "2006-04-01 Sat"},
        {2006, 92, 0, true, "2006-04-02 Sun"},
        {2006, 301, 6, true, "2006-10-28 Sat"},
        {2006, 302, 0, false, "2006-10-29 Sun"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(daylightSavingInForce(1, c.year, c.dayOfYear, c.weekday), c.inForce) << c.date;
        EXPECT_FALSE(daylightSavingInForce(0, c.year, c.dayOfYear, c.weekday)) << c.date;
    }
}

// The clock's meridian is the zone's (15 degrees an hour of offset); under
// daylight saving it is an hour further east.  The site's longitude only
// picks the nearest 15-degree meridian, which the zone then overrides.
TEST(ZoneClock, WorkingMeridianFollowsTheZoneAndDaylightSaving) {
    for (float longitude : {71.1f, 80.0f, 67.6f}) {
        const ZoneClock eastern = ZoneClock::northAmerican(1, 1, longitude);
        EXPECT_NEAR(eastern.on({1992, 1, 20}).meridianRad, 75 * DEG, 1e-6) << longitude;
        EXPECT_NEAR(eastern.on({1992, 7, 18}).meridianRad, 60 * DEG, 1e-6) << longitude;
    }
    EXPECT_NEAR(ZoneClock::northAmerican(-5, 0, -13.4f).on({1992, 7, 18}).meridianRad, -15 * DEG, 1e-6);
}

TEST(ZoneClock, UtOfAClockReadingAddsTheDaysOffset) {
    const ZoneOfDay summer = ZoneClock::northAmerican(1, 1, 75).on({1992, 7, 18});
    EXPECT_EQ(summer.utHoursOf(21.5), 25.5);  // 21:30 EDT is 1:30 UT the next day
}

TEST(NorthAmericanZoneOfDay, LabelPastTheTableIsNoLabel) {
    const ZoneOfDay zone = northAmericanZoneOfDay({1, 1, 0}, {1992, 7, 18}, "ASTEST");
    EXPECT_FALSE(zone.label.has_value());
    EXPECT_TRUE(zone.daylightSaving);
}

}  // namespace
}  // namespace civil
