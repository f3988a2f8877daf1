// A command's "today" is the date on the site's clock at an instant the
// caller gives; here instants near midnight and a clock change, dated by
// hand from the zones' published offsets.
#include "cli/site_options.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace {

using namespace std::chrono;

sys_seconds utc(int year, unsigned month, unsigned day, int hour, int minute) {
    return sys_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute};
}

TEST(CommandToday, TheDateOnTheSitesClockAtTheInstant) {
    const struct {
        const char* zone;           // empty: a zone number with --zone
        double zoneHours;
        bool dst;
        sys_seconds instant;
        cli::IsoDate today;
        cli::IsoDate tomorrow;
    } cases[] = {
        // 03:00 UT is 22:00 EST of the day before.
        {"America/New_York", 0, false, utc(2024, 3, 10, 3, 0), {2024, 3, 9}, {2024, 3, 10}},
        // 07:00 UT, the moment the clocks go forward, is 03:00 EDT: still March 10.
        {"America/New_York", 0, false, utc(2024, 3, 10, 7, 0), {2024, 3, 10}, {2024, 3, 11}},
        // UT+14: 10:30 UT on New Year's Eve is already 00:30 of the new year.
        {"Pacific/Kiritimati", 0, false, utc(2024, 12, 31, 10, 30), {2025, 1, 1}, {2025, 1, 2}},
        // UT-5 with the North American law: 03:30 UT in July is 23:30 EDT.
        {"", -5, true, utc(2024, 7, 1, 3, 30), {2024, 6, 30}, {2024, 7, 1}},
    };
    for (const auto& c : cases) {
        cli::SiteCoordinates given;
        given.latitudeDeg = 40;
        given.longitudeEastDeg = -75;
        if (c.zone[0]) given.tzName = c.zone;
        else given.zoneHours = c.zoneHours;
        given.dst = c.dst;
        const auto site = cli::siteFromCoordinates(given);
        ASSERT_TRUE(std::holds_alternative<cli::CommandSite>(site)) << c.zone;
        const cli::CommandSite& chosen = std::get<cli::CommandSite>(site);
        const auto today = chosen.today(c.instant);
        ASSERT_TRUE(today) << c.zone;
        EXPECT_EQ((std::array{today->year, today->month, today->day}),
                  (std::array{c.today.year, c.today.month, c.today.day}))
            << c.zone;
        const auto tomorrow = chosen.dateOf(cli::DateOption{std::nullopt, 1}, c.instant);
        ASSERT_TRUE(tomorrow) << c.zone;
        EXPECT_EQ((std::array{tomorrow->year, tomorrow->month, tomorrow->day}),
                  (std::array{c.tomorrow.year, c.tomorrow.month, c.tomorrow.day}))
            << c.zone;
    }
}

}  // namespace
