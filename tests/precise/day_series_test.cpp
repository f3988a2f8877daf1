#include <gtest/gtest.h>

#include "civil/julian_day.hpp"
#include "precise/day_series.hpp"
#include "tz/named_zone.hpp"

namespace {

civil::ZoneClock clockOf(const char* name) {
    const auto zone = tz::findZone(name);
    EXPECT_TRUE(zone.zone) << name;
    return civil::ZoneClock::named(*zone.zone);
}

double jd(float year, float month, double day) { return civil::dateToJulianDay({.year = year, .month = month, .day = day}); }

constexpr double SECOND = 1.0 / 86400.0;

TEST(LocalDate, BeginsAtTheClocksMidnightOrWhereTheClockJumpsOverIt) {
    struct Case {
        const char* zone;
        double date;
        double midnightUt;
    };
    const Case cases[] = {
        // Toronto springs forward at 2:00 on 2026-03-08: that date begins on
        // EST, the next on EDT.
        {"America/Toronto", jd(2026, 3, 8), jd(2026, 3, 8) + 5.0 / 24},
        {"America/Toronto", jd(2026, 3, 9), jd(2026, 3, 9) + 4.0 / 24},
        // Havana springs from 0:00 to 1:00 on 2026-03-08: no midnight that
        // date, which begins at the jump, 5h UT.
        {"America/Havana", jd(2026, 3, 8), jd(2026, 3, 8) + 5.0 / 24},
        // Sydney falls back at 3:00 on 2026-04-05, after its midnight (AEDT).
        {"Australia/Sydney", jd(2026, 4, 5), jd(2026, 4, 5) - 11.0 / 24},
        {"Australia/Sydney", jd(2026, 4, 6), jd(2026, 4, 6) - 10.0 / 24},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(precise::localMidnightUt(clockOf(c.zone), c.date), c.midnightUt, SECOND) << c.zone << ' ' << c.date;
    }
}

TEST(LocalDate, AMomentReadsOnTheClockOfItsOwnInstant) {
    const civil::ZoneClock toronto = clockOf("America/Toronto");
    const double date = jd(2026, 11, 1);  // falls back at 2:00 EDT to 1:00 EST
    struct Case {
        double ut;
        float hours, minutes, seconds;
        double ahead;
        int dayShift;
    };
    const Case cases[] = {
        {date + 5.5 / 24, 1, 30, 0, -4, 0},                     // 1:30 EDT
        {date + 6.5 / 24, 1, 30, 0, -5, 0},                     // the second 1:30, EST
        {date + (5.0 + 12.0) / 24 + 29.6 * SECOND, 12, 0, 30, -5, 0},  // to the nearest second
        {date + 1.0 + 5.0 / 24 + 0.5 / 24, 0, 30, 0, -5, 1},    // past midnight: the next day
    };
    for (const Case& c : cases) {
        const daily::EventTime t = precise::eventTimeAt(toronto, c.ut, date, false);
        EXPECT_EQ(t.hours, c.hours) << c.ut;
        EXPECT_EQ(t.minutes, c.minutes) << c.ut;
        EXPECT_EQ(t.seconds, c.seconds) << c.ut;
        EXPECT_EQ(t.hoursAheadOfUt, c.ahead) << c.ut;
        EXPECT_EQ(t.dayShift, c.dayShift) << c.ut;
    }
    // A rising a fraction of a second before midnight stays on its date.
    const daily::EventTime late = precise::eventTimeAt(toronto, date + 1.0 + 5.0 / 24 - 0.3 * SECOND, date, true);
    EXPECT_EQ(late.dayShift, 0);
    EXPECT_EQ(late.hours, 23);
    EXPECT_EQ(late.minutes, 59);
    EXPECT_EQ(late.seconds, 59);
}

}  // namespace
