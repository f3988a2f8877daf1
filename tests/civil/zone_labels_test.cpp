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
        EXPECT_EQ(zone.utOffsetHours(), c.utOffset) << when;
        EXPECT_EQ(zone.daylightSaving, c.label[1] == 'D') << when;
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
