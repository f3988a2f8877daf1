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
