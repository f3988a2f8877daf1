#include "tz/report_zone.hpp"

#include <gtest/gtest.h>

#include "dialogue/report_setup.hpp"
#include "dialogue/run_state.hpp"

namespace tz {
namespace {

// The day values of a site given by zone number, without daylight saving,
// as the report set-up and the daily loop make them.
struct ZoneNumberDay {
    report::ZoneOfDay zone;
    float degToRad;
};

ZoneNumberDay zoneNumberDay(float longitude, float zoneNumber, float year, float dayOfYear, float weekday) {
    dialogue::RunState state;
    state.site.longitude = longitude;
    state.site.latitude = 45;
    state.site.zoneNumber = zoneNumber;
    state.site.dstInSummer = 0;
    dialogue::prepareSiteValues(state);
    dialogue::fillDailyContext(state);
    return {report::zoneForDay(zoneNumber, 0, state.daily.zoneMeridian, year, dayOfYear, weekday),
            state.daily.degToRad};
}

struct MappingCase {
    const char* zone;
    float longitude;  // degrees, west positive
    float year, month, day, dayOfYear, weekday;
    float zoneNumber;  // -(offset from UT in hours) - 4, from the zone's law
    const char* label;
    bool daylightSaving;
};

// A named zone's day is, value for value, the day of the zone number of its
// offset that day, without daylight saving: Paris in July is UT+2 (zone -6),
// in January UT+1 (zone -5).
TEST(NamedZoneForDay, IsTheDayOfTheZoneNumberOfTheOffset) {
    const MappingCase cases[] = {
        {"Europe/Paris", -2.35f, 2021, 7, 15, 196, 4, -6, "-DT", true},
        {"Europe/Paris", -2.35f, 2021, 1, 15, 15, 5, -5, "CET", false},
        {"Australia/Sydney", -151.21f, 2024, 1, 15, 15, 1, -15, "-DT", true},
        {"Australia/Sydney", -151.21f, 2024, 7, 15, 197, 1, -14, "-ST", false},
        {"Asia/Kolkata", -88.36f, 2024, 7, 1, 183, 1, -9.5f, "IST", false},
        {"Asia/Kathmandu", -85.32f, 2024, 7, 1, 183, 1, -9.75f, "-ST", false},
        {"Asia/Tokyo", -139.69f, 2024, 1, 1, 1, 1, -13, "JST", false},
        {"America/Toronto", 79.38f, 2024, 7, 1, 183, 1, 0, "EDT", true},
        {"America/Toronto", 79.38f, 2024, 1, 1, 1, 1, 1, "EST", false},
        {"America/Sao_Paulo", 46.63f, 2024, 1, 15, 15, 1, -1, "-ST", false},
    };
    for (const auto& c : cases) {
        const NamedZone zone = *findZone(c.zone).zone;
        const ZoneNumberDay expected = zoneNumberDay(c.longitude, c.zoneNumber, c.year, c.dayOfYear, c.weekday);
        const auto day = namedZoneForDay(zone, c.year, c.month, c.day, expected.degToRad);
        ASSERT_TRUE(day.has_value()) << c.zone;
        const std::string where = std::string(c.zone) + " month " + std::to_string(int(c.month));
        EXPECT_EQ(day->zoneNumber, c.zoneNumber) << where;
        EXPECT_EQ(day->zone.dstActive, expected.zone.dstActive) << where;
        EXPECT_EQ(day->zone.labelIndex, expected.zone.labelIndex) << where;
        EXPECT_EQ(day->zone.zoneMeridian, expected.zone.zoneMeridian) << where;
        ASSERT_TRUE(day->zone.label.has_value());
        EXPECT_EQ(*day->zone.label, c.label) << where;
        EXPECT_EQ(day->clock.daylightSaving, c.daylightSaving) << where;
    }
}

TEST(NamedZoneForDay, DatesThatCannotBeLookedUpGiveNothing) {
    const NamedZone paris = *findZone("Europe/Paris").zone;
    const float degToRad = 3.1415927f / 180.0f;
    EXPECT_FALSE(namedZoneForDay(paris, 2021, 2, 30, degToRad).has_value());
    EXPECT_FALSE(namedZoneForDay(paris, 2021, 7, 1.5f, degToRad).has_value());
    EXPECT_FALSE(namedZoneForDay(paris, 2021, 13, 1, degToRad).has_value());
    EXPECT_FALSE(namedZoneForDay(paris, 1e30f, 1, 1, degToRad).has_value());
}

}  // namespace
}  // namespace tz
