#include "civil/zone_labels.hpp"

#include <gtest/gtest.h>

#include "daily/constants.hpp"

namespace civil {
namespace {

constexpr float EASTERN = 1;
const float EASTERN_MERIDIAN = 75.0f * DEG_TO_RAD32;

struct LabelCase {
    float zone, dstFlag, year, dayOfYear, weekday;
    const char* label;
    float dstActive;
};

// Day of the year and weekday worked out by hand from the calendar.
TEST(ZoneForDay, LabelsAndDaylightSaving) {
    const LabelCase cases[] = {
        {EASTERN, 1, 1992, 95, 6, "EST", 0},   // 1992 April 4, Saturday
        {EASTERN, 1, 1992, 96, 0, "EDT", 1},   // April 5, Sunday
        {EASTERN, 1, 1992, 298, 6, "EDT", 1},  // October 24, Saturday
        {EASTERN, 1, 1992, 299, 0, "EST", 0},  // October 25, Sunday
        {EASTERN, 1, 1996, 91, 0, "EDT", 1},   // 1996 March 31, Sunday of a leap year
        {EASTERN, 1, 1996, 90, 6, "EST", 0},   // March 30
        {EASTERN, 0, 1992, 180, 0, "EST", 0},  // no daylight saving kept
        {EASTERN, 2, 1992, 180, 0, "EDT", 1},  // a hand-edited flag of 2 counts as kept
        // Since 2007: second Sunday of March to the first Sunday of November.
        {EASTERN, 1, 2007, 69, 6, "EST", 0},   // 2007 March 10, Saturday
        {EASTERN, 1, 2007, 70, 0, "EDT", 1},   // March 11, Sunday
        {EASTERN, 1, 2007, 307, 6, "EDT", 1},  // November 3, Saturday
        {EASTERN, 1, 2007, 308, 0, "EST", 0},  // November 4, Sunday
        {EASTERN, 1, 2024, 69, 6, "EST", 0},   // 2024 March 9
        {EASTERN, 1, 2024, 70, 0, "EDT", 1},   // March 10
        {EASTERN, 1, 2024, 307, 6, "EDT", 1},  // November 2
        {EASTERN, 1, 2024, 308, 0, "EST", 0},  // November 3
        {0, 1, 1992, 20, 1, "AST", 0},          // Atlantic
        {2, 1, 1992, 200, 1, "CDT", 1},
        {3, 0, 1992, 200, 1, "MST", 0},
        {4, 1, 1992, 200, 1, "PDT", 1},
        {5, 1, 1992, 20, 1, "AST", 0},  // Alaska shares Atlantic's labels
        {5, 1, 1992, 200, 1, "ADT", 1},
        {6, 1, 1992, 200, 1, "HDT", 1},
        {-5, 1, 1992, 20, 1, "-ST", 0},  // one hour ahead of UT
        {-5, 1, 1992, 200, 1, "-DT", 1},
        {7, 0, 1992, 200, 1, "-ST", 0},
        {4.5f, 0, 1992, 200, 1, "-ST", 0},  // half-hour zones have no name
        {4.5f, 1, 1992, 200, 1, "-DT", 1},
    };
    for (const auto& c : cases) {
        const ZoneOfDay zone = zoneForDay(c.zone, c.dstFlag, 0.5f, c.year, c.dayOfYear, c.weekday);
        ASSERT_TRUE(zone.label.has_value());
        EXPECT_EQ(*zone.label, c.label) << "zone " << c.zone << " year " << c.year << " day " << c.dayOfYear;
        EXPECT_EQ(zone.dstActive, c.dstActive);
        EXPECT_EQ(zone.labelIndex, c.zone + 7 * c.dstActive);
    }
}

TEST(ZoneForDay, DaylightSavingMovesTheMeridianOneHourEast) {
    const ZoneOfDay winter = zoneForDay(EASTERN, 1, EASTERN_MERIDIAN, 1992, 20, 1);
    const ZoneOfDay summer = zoneForDay(EASTERN, 1, EASTERN_MERIDIAN, 1992, 200, 1);
    EXPECT_EQ(winter.zoneMeridian, EASTERN_MERIDIAN);
    EXPECT_NEAR(summer.zoneMeridian, 60.0 * 3.14159265358979 / 180.0, 1e-6);
}

TEST(ZoneForDay, LabelPastTheTableIsNoLabel) {
    const ZoneOfDay zone = zoneForDay(EASTERN, 1, EASTERN_MERIDIAN, 1992, 200, 1, "ASTEST");
    EXPECT_FALSE(zone.label.has_value());
    EXPECT_EQ(zone.dstActive, 1);
}

}  // namespace
}  // namespace civil
