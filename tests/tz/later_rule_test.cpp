#include "tz/later_rule.hpp"

#include <gtest/gtest.h>

#include <date/tz.h>

#include "tz/named_zone.hpp"

namespace tz {
namespace {

TEST(ParseLaterRule, ReadsTheFormsTheZoneFilesUse) {
    const auto paris = parseLaterRule("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->standardName, "CET");
    EXPECT_EQ(paris->daylightName, "CEST");
    EXPECT_EQ(paris->standardOffset, 3600);
    EXPECT_EQ(paris->daylightOffset, 7200);
    EXPECT_EQ(paris->start.month, 3);
    EXPECT_EQ(paris->start.week, 5);
    EXPECT_EQ(paris->start.atSeconds, 2 * 3600);  // the default time
    EXPECT_EQ(paris->end.atSeconds, 3 * 3600);

    const auto kolkata = parseLaterRule("IST-5:30");
    ASSERT_TRUE(kolkata);
    EXPECT_EQ(kolkata->standardOffset, 5 * 3600 + 30 * 60);
    EXPECT_FALSE(kolkata->hasDaylight);

    const auto saoPaulo = parseLaterRule("<-03>3");
    ASSERT_TRUE(saoPaulo);
    EXPECT_EQ(saoPaulo->standardName, "-03");
    EXPECT_EQ(saoPaulo->standardOffset, -3 * 3600);

    const auto nuuk = parseLaterRule("<-02>2<-01>,M3.5.0/-1,M10.5.0/0");
    ASSERT_TRUE(nuuk);
    EXPECT_EQ(nuuk->start.atSeconds, -3600);
    EXPECT_EQ(nuuk->daylightOffset, -3600);

    for (const char* bad : {"", "C", "CET", "CET-1CEST", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
                            "CET-1CEST,M3.6.0,M10.5.0", "CET-200", "<-03", "CET-1CEST,M3.5.0,M10.5.0x"})
        EXPECT_FALSE(parseLaterRule(bad)) << bad;
}

struct LaterCase {
    const char* zone;
    int year, month, day;
    double hoursAheadOfUt;
    bool daylightSaving;
};

// Dates after 2037, past the changes the zone files list, by the laws in
// force: Paris the last Sundays of March and October, Sydney the first
// Sundays of April and October, New York the second Sunday of March and the
// first of November.
TEST(ZoneAtNoon, FollowsTheZonesRuleAfterTheListedChanges) {
    const LaterCase cases[] = {
        {"Europe/Paris", 2050, 3, 26, 1, false},     {"Europe/Paris", 2050, 3, 27, 2, true},
        {"Europe/Paris", 2050, 10, 29, 2, true},     {"Europe/Paris", 2050, 10, 30, 1, false},
        {"Australia/Sydney", 2050, 4, 2, 11, true},  {"Australia/Sydney", 2050, 4, 3, 10, false},
        {"Australia/Sydney", 2050, 7, 1, 10, false}, {"Australia/Sydney", 2050, 10, 2, 11, true},
        {"America/New_York", 2061, 3, 12, -5, false}, {"America/New_York", 2061, 3, 13, -4, true},
        {"America/New_York", 2061, 11, 5, -4, true},  {"America/New_York", 2061, 11, 6, -5, false},
        {"Asia/Kolkata", 2100, 6, 1, 5.5, false},     {"America/Sao_Paulo", 2050, 1, 15, -3, false},
    };
    for (const auto& c : cases) {
        const NamedZone zone = *findZone(c.zone).zone;
        const auto clock = zoneAtNoon(zone, c.year, c.month, c.day);
        ASSERT_TRUE(clock.has_value());
        EXPECT_EQ(clock->hoursAheadOfUt, c.hoursAheadOfUt) << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(clock->daylightSaving, c.daylightSaving) << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
    }
}

// Over the last years the files list, the rule gives every noon the clock
// the listed changes give.
constexpr const char* ZONES_WITH_RULES[] = {"Europe/Paris", "Europe/Dublin", "Australia/Sydney", "Australia/Lord_Howe",
                             "America/New_York", "America/Nuuk", "Pacific/Auckland", "America/Santiago",
                             "Asia/Tehran", "Asia/Kathmandu"};

TEST(LaterClockAtNoon, AgreesWithTheListedChanges) {
    for (const char* name : ZONES_WITH_RULES) {
        const NamedZone zone = *findZone(name).zone;
        ASSERT_TRUE(zone.laterRule.has_value()) << name;
        const date::time_zone* listedZone = date::locate_zone(name);
        for (date::local_days d = date::local_days{date::year{2035} / 1 / 1};
             d < date::local_days{date::year{2037} / 10 / 1}; d += date::days{1}) {
            const date::year_month_day ymd{d};
            const auto listed = listedZone->get_info(listedZone->to_sys(d + std::chrono::hours{12}, date::choose::earliest));
            const LaterClock later =
                laterClockAtNoon(*zone.laterRule, int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
            ASSERT_EQ(later.offsetSeconds, listed.offset.count()) << name << " " << ymd;
            ASSERT_EQ(later.abbreviation, listed.abbrev) << name << " " << ymd;
            ASSERT_EQ(later.daylightSaving, listed.save != std::chrono::minutes{0}) << name << " " << ymd;
        }
    }
}

// Every hour of the last listed years, and the minutes either side of each
// listed change: the rule changes the clock at the same instants.
TEST(LaterClockAt, AgreesWithTheListedChanges) {
    using namespace std::chrono;
    for (const char* name : ZONES_WITH_RULES) {
        const NamedZone zone = *findZone(name).zone;
        ASSERT_TRUE(zone.laterRule.has_value()) << name;
        const date::time_zone* listedZone = date::locate_zone(name);
        const date::sys_seconds first{date::sys_days{date::year{2035} / 1 / 1}};
        const date::sys_seconds last{date::sys_days{date::year{2037} / 10 / 1}};
        for (date::sys_seconds t = first; t < last; t += hours{1}) {
            const date::sys_info info = listedZone->get_info(t);
            for (const date::sys_seconds at : {t, info.begin - minutes{1}, info.begin + minutes{1}}) {
                if (at < first) continue;
                const date::sys_info listed = listedZone->get_info(at);
                const LaterClock later = laterClockAt(*zone.laterRule, at.time_since_epoch().count());
                ASSERT_EQ(later.offsetSeconds, listed.offset.count()) << name << " " << at.time_since_epoch().count();
                ASSERT_EQ(later.abbreviation, listed.abbrev) << name << " " << at.time_since_epoch().count();
                ASSERT_EQ(later.daylightSaving, listed.save != minutes{0}) << name << " " << at.time_since_epoch().count();
            }
        }
    }
}

}  // namespace
}  // namespace tz
