#include "tz/named_zone.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tz {
namespace {

struct NoonCase {
    const char* zone;
    int year, month, day;
    double hoursAheadOfUt;
    bool daylightSaving;
    const char* abbreviation;
    const char* label;
};

// Offsets and switch dates from the laws the database records (checked with
// zdump): Sydney keeps daylight saving from the first Sunday of October to
// the first Sunday of April, switching in the small hours.
TEST(ZoneAtNoon, OffsetDaylightSavingAndLabel) {
    const NoonCase cases[] = {
        {"Europe/Paris", 2021, 7, 15, 2, true, "CEST", "-DT"},
        {"Europe/Paris", 2021, 1, 15, 1, false, "CET", "CET"},
        {"Europe/Paris", 2024, 3, 30, 1, false, "CET", "CET"},    // Saturday before the switch
        {"Europe/Paris", 2024, 3, 31, 2, true, "CEST", "-DT"},    // switch at 2:00, noon already summer time
        {"Australia/Sydney", 2023, 4, 1, 11, true, "AEDT", "-DT"},
        {"Australia/Sydney", 2023, 4, 2, 10, false, "AEST", "-ST"},  // first Sunday of April
        {"Australia/Sydney", 2023, 7, 1, 10, false, "AEST", "-ST"},  // southern winter
        {"Australia/Sydney", 2023, 9, 30, 10, false, "AEST", "-ST"},
        {"Australia/Sydney", 2023, 10, 1, 11, true, "AEDT", "-DT"},  // first Sunday of October
        {"Australia/Sydney", 2024, 1, 15, 11, true, "AEDT", "-DT"},  // southern summer
        {"Asia/Kolkata", 2024, 7, 1, 5.5, false, "IST", "IST"},
        {"Asia/Kathmandu", 2024, 7, 1, 5.75, false, "+0545", "-ST"},
        {"Asia/Tokyo", 2024, 1, 1, 9, false, "JST", "JST"},
        {"America/Toronto", 2024, 7, 1, -4, true, "EDT", "EDT"},
        {"America/Toronto", 2024, 1, 1, -5, false, "EST", "EST"},
        {"America/New_York", 1974, 1, 5, -5, false, "EST", "EST"},
        {"America/New_York", 1974, 1, 6, -4, true, "EDT", "EDT"},  // the US winter of 1974
        {"America/Toronto", 1974, 1, 6, -5, false, "EST", "EST"},  // which Canada did not keep
        {"America/Sao_Paulo", 2024, 1, 15, -3, false, "-03", "-ST"},
        {"America/Sao_Paulo", 2018, 1, 15, -2, true, "-02", "-DT"},  // before Brazil dropped daylight saving
    };
    for (const auto& c : cases) {
        const ZoneLookup found = findZone(c.zone);
        ASSERT_TRUE(found.zone.has_value()) << c.zone << ": " << found.reason;
        const auto clock = zoneAtNoon(*found.zone, c.year, c.month, c.day);
        ASSERT_TRUE(clock.has_value()) << c.zone;
        const std::string where = std::string(c.zone) + " " + std::to_string(c.year) + "-" +
                                  std::to_string(c.month) + "-" + std::to_string(c.day);
        EXPECT_EQ(clock->hoursAheadOfUt, c.hoursAheadOfUt) << where;
        EXPECT_EQ(clock->daylightSaving, c.daylightSaving) << where;
        EXPECT_EQ(clock->abbreviation, c.abbreviation) << where;
        EXPECT_EQ(columnLabel(*clock), c.label) << where;
    }
}

TEST(ZoneAtNoon, DatesTheCalendarDoesNotHaveGiveNoClock) {
    const NamedZone paris = *findZone("Europe/Paris").zone;
    EXPECT_FALSE(zoneAtNoon(paris, 2021, 2, 30).has_value());
    EXPECT_FALSE(zoneAtNoon(paris, 2021, 13, 1).has_value());
    EXPECT_FALSE(zoneAtNoon(paris, 2021, 0, 1).has_value());
    EXPECT_FALSE(zoneAtNoon(paris, 40000, 1, 1).has_value());
    EXPECT_FALSE(zoneAtNoon(NamedZone{}, 2021, 1, 1).has_value());
    EXPECT_TRUE(zoneAtNoon(paris, 2024, 2, 29).has_value());
}

TEST(FindZone, RefusesUnknownAndHostileNames) {
    using namespace std::string_view_literals;
    const std::string_view refused[] = {
        "Europe/Atlantis",     // no such zone
        "europe/paris",        // names are case-sensitive
        "../../etc/passwd",    // outside the database
        "/etc/passwd",         // an absolute path
        "Europe/../../../etc/passwd",
        "Europe/./Paris",
        "Europe//Paris",
        "Europe/Paris/",
        "right/Europe/Paris",  // the leap-second copies are not zones
        "posix/../../../../etc/shadow",
        "UTC",                 // not AREA/CITY
        "",
        "Europe/Paris\n",
        "Europe/Par is",
        "Europe/Paris\0x"sv,  // a NUL would end the path early
    };
    for (const std::string_view name : refused) {
        const ZoneLookup found = findZone(name);
        EXPECT_FALSE(found.zone.has_value()) << std::string(name);
        EXPECT_FALSE(found.reason.empty()) << std::string(name);
    }
    EXPECT_NE(findZone("Europe/Atlantis").reason.find("unknown time zone"), std::string::npos);
    EXPECT_TRUE(findZone("America/Argentina/Salta").zone.has_value());
    EXPECT_TRUE(findZone("Etc/GMT+5").zone.has_value());
    EXPECT_EQ(findZone("Asia/Tokyo").zone->name, "Asia/Tokyo");
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// A name the database does not have as written is refused, with the
// database's spelling when it differs only in letter case or blanks, or is
// the last part of a name.
TEST(FindZone, SuggestsTheDatabasesSpelling) {
    const struct {
        const char* given;
        std::vector<std::string> suggested;
    } cases[] = {
        {"europe/paris", {"Europe/Paris"}},
        {"EUROPE/PARIS", {"Europe/Paris"}},
        {"America/New York", {"America/New_York"}},
        {"america/argentina/salta", {"America/Argentina/Salta"}},
        {"UTC", {"Etc/UTC"}},
        {"utc", {"Etc/UTC"}},
        {"Kolkata", {"Asia/Kolkata"}},
        {"Europe/Pariss", {}},
        {"Atlantis", {}},
        {"../../etc/passwd", {}},
    };
    for (const auto& c : cases) {
        const ZoneLookup lookup = findZone(c.given);
        EXPECT_FALSE(lookup.zone.has_value()) << c.given;
        EXPECT_EQ(lookup.suggestions, c.suggested) << c.given;
        const bool said = lookup.reason.find("; did you mean ") != std::string::npos;
        EXPECT_EQ(said, !c.suggested.empty()) << lookup.reason;
        if (!c.suggested.empty()) EXPECT_NE(lookup.reason.find(c.suggested[0] + "?"), std::string::npos) << lookup.reason;
    }
}

}  // namespace
}  // namespace tz
