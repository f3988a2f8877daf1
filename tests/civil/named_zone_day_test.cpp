#include "civil/named_zone_day.hpp"

#include <gtest/gtest.h>

#include "civil/zone_clock.hpp"

namespace civil {
namespace {

struct MappingCase {
    const char* zone;
    float longitude;  // degrees, west positive
    float year, month, day;
    float zoneNumber;  // -(offset from UT in hours) - 4, from the zone's law
    const char* label;
    bool daylightSaving;
};

// A named zone's day is, value for value, the day of the zone number of its
// offset that day, without daylight saving, as the site's clock of that zone
// number makes it: Paris in July is UT+2 (zone -6), in January UT+1 (zone -5).
TEST(NamedZoneForDay, IsTheDayOfTheZoneNumberOfTheOffset) {
    const MappingCase cases[] = {
        {"Europe/Paris", -2.35f, 2021, 7, 15, -6, "-DT", true},
        {"Europe/Paris", -2.35f, 2021, 1, 15, -5, "CET", false},
        {"Australia/Sydney", -151.21f, 2024, 1, 15, -15, "-DT", true},
        {"Australia/Sydney", -151.21f, 2024, 7, 15, -14, "-ST", false},
        {"Asia/Kolkata", -88.36f, 2024, 7, 1, -9.5f, "IST", false},
        {"Asia/Kathmandu", -85.32f, 2024, 7, 1, -9.75f, "-ST", false},
        {"Asia/Tokyo", -139.69f, 2024, 1, 1, -13, "JST", false},
        {"America/Toronto", 79.38f, 2024, 7, 1, 0, "EDT", true},
        {"America/Toronto", 79.38f, 2024, 1, 1, 1, "EST", false},
        {"America/Sao_Paulo", 46.63f, 2024, 1, 15, -1, "-ST", false},
    };
    for (const auto& c : cases) {
        const tz::NamedZone zone = *tz::findZone(c.zone).zone;
        const civil::Date date{.year = c.year, .month = c.month, .day = c.day};
        const civil::ZoneOfDay expected = civil::ZoneClock::northAmerican(c.zoneNumber, 0, c.longitude).on(date);
        const auto day = namedZoneForDay(zone, date);
        ASSERT_TRUE(day.has_value()) << c.zone;
        const std::string where = std::string(c.zone) + " month " + std::to_string(int(c.month));
        EXPECT_EQ(day->zone.zoneNumber, c.zoneNumber) << where;
        EXPECT_EQ(day->zone.daylightSaving, expected.daylightSaving) << where;
        EXPECT_EQ(day->zone.meridianRad, expected.meridianRad) << where;
        EXPECT_EQ(day->zone.hoursBehindUt(), expected.hoursBehindUt()) << where;
        ASSERT_TRUE(day->zone.label.has_value());
        EXPECT_EQ(*day->zone.label, c.label) << where;
        EXPECT_EQ(day->clock.daylightSaving, c.daylightSaving) << where;
        // The site's clock of the named zone gives the same day.
        const civil::ZoneOfDay clock = civil::ZoneClock::named(zone).on(date);
        EXPECT_EQ(clock.zoneNumber, day->zone.zoneNumber) << where;
        EXPECT_EQ(clock.meridianRad, day->zone.meridianRad) << where;
        EXPECT_EQ(clock.label, day->zone.label) << where;
    }
}

TEST(NamedZoneForDay, DatesThatCannotBeLookedUpGiveNothing) {
    const tz::NamedZone paris = *tz::findZone("Europe/Paris").zone;
    for (const civil::Date date : {civil::Date{2021, 2, 30}, civil::Date{2021, 7, 1.5}, civil::Date{2021, 13, 1},
                                   civil::Date{1e30f, 1, 1}}) {
        EXPECT_FALSE(namedZoneForDay(paris, date).has_value()) << date.year << "-" << date.month << "-" << date.day;
        // On the site's clock such a day has no label: the day's zone step fails.
        EXPECT_FALSE(civil::ZoneClock::named(paris).on(date).label.has_value());
    }
}

}  // namespace
}  // namespace civil
