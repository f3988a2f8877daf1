#include "cli/tonight_output.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tz/named_zone.hpp"

namespace cli {
namespace {

// Julian day of 0h UT of 2026 April 4 and 2026 November 1.
constexpr double APRIL_4_2026 = 2461134.5;
constexpr double NOVEMBER_1_2026 = 2461345.5;

TonightSite siteOnClock(civil::ZoneClock clock) {
    TonightSite site;
    site.clock = std::move(clock);
    return site;
}

// The night the clocks change, each moment is read on the clock as it
// stands then: Sydney goes back from 03:00 AEDT to 02:00 AEST at 16:00 UT
// on April 4, 2026; Toronto from 02:00 EDT to 01:00 EST at 06:00 UT on
// November 1, so 01:30 comes twice, an hour apart.
TEST(LocalMoment, IsTheClockAtThatInstantOnTheNightOfTheChange) {
    const TonightSite sydney = siteOnClock(civil::ZoneClock::named(*tz::findZone("Australia/Sydney").zone));
    const TonightSite toronto = siteOnClock(civil::ZoneClock::named(*tz::findZone("America/Toronto").zone));
    const TonightSite eastern = siteOnClock(civil::ZoneClock::northAmerican(1, 1, 73.57f));
    const struct {
        const TonightSite* site;
        double jd;
        int day, hour, minute;
        double hoursAheadOfUt;
    } cases[] = {
        {&sydney, APRIL_4_2026 + 9.0 / 24, 4, 20, 0, 11},               // the evening, daylight time
        {&sydney, APRIL_4_2026 + (15.0 + 28.0 / 60) / 24, 5, 2, 28, 11},  // before the change
        {&sydney, APRIL_4_2026 + (16.0 + 28.0 / 60) / 24, 5, 2, 28, 10},  // the same reading an hour on
        {&toronto, NOVEMBER_1_2026 + 5.5 / 24, 1, 1, 30, -4},
        {&toronto, NOVEMBER_1_2026 + 6.5 / 24, 1, 1, 30, -5},
        {&eastern, NOVEMBER_1_2026 + 5.5 / 24, 1, 1, 30, -4},
        {&eastern, NOVEMBER_1_2026 + 6.5 / 24, 1, 1, 30, -5},
        {&toronto, NOVEMBER_1_2026 - 1.0 / 24, 31, 19, 0, -4},  // the evening before, on the October 31 date
    };
    for (const auto& c : cases) {
        const auto moment = localMomentOf(c.jd, *c.site);
        ASSERT_TRUE(moment.has_value()) << c.jd;
        EXPECT_EQ(moment->date.day, c.day) << c.jd;
        EXPECT_EQ(moment->hour, c.hour) << c.jd;
        EXPECT_EQ(moment->minute, c.minute) << c.jd;
        EXPECT_EQ(moment->hoursAheadOfUt, c.hoursAheadOfUt) << c.jd;
    }
    EXPECT_FALSE(localMomentOf(APRIL_4_2026, TonightSite{}).has_value());  // no clock, no moment
}

}  // namespace
}  // namespace cli
