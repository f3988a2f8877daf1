#include "sky/rise_set.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using sky::RaDecParts;

// The times as the table shows them, "HH:MM" or "--:--", to compare minutes.
struct RiseSetTexts {
    std::string rising, setting;
};

std::string textOf(const std::optional<sky::ClockHourMinute>& time) {
    if (!time) return "--:--";
    char text[16];
    std::snprintf(text, sizeof text, "%2.0f:%02.0f", time->hour, time->minute);
    return text;
}

// zoneNumber as in the site file; daylight: the date is under daylight saving.
RiseSetTexts riseSetTexts(const RaDecParts& position, float latitude, float longitude, double day, float month,
                          float year, float zoneNumber, bool daylight = false) {
    civil::ZoneOfDay zone;
    zone.zoneNumber = zoneNumber;
    zone.daylightSaving = daylight;
    const sky::RiseSetTimes times = sky::riseSetTimes(position, latitude, longitude, {year, month, day}, zone);
    return {textOf(times.rising), textOf(times.setting)};
}

// A clock text back to minutes after midnight.
int minutesOfDay(const std::string& text) {
    return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
}

int minutesBetween(const std::string& later, const std::string& earlier) {
    return ((minutesOfDay(later) - minutesOfDay(earlier)) % 1440 + 1440) % 1440;
}

// The zone number of a clock kept on UT (zone offset 0 hours).
constexpr float UT_ZONE = -4;

TEST(ClockReading, RoundsToTheMinuteAndFoldsTheHour) {
    struct Case {
        double hours;
        double hour, minute;
    };
    const Case cases[] = {
        {5 + 7 / 60.0 + 29 / 3600.0, 5, 7},
        {5 + 7 / 60.0 + 30 / 3600.0, 5, 8},
        {17 + 45 / 60.0, 17, 45},
        {9 + 59 / 60.0 + 30 / 3600.0, 10, 0},
        // The minute carry comes after the hour was folded below 24.
        {23 + 59 / 60.0 + 40 / 3600.0, 24, 0},
        // Here the carry happens in the split to seconds, before the fold.
        {23 + 59 / 60.0 + 59.99 / 3600.0, 0, 0},
        // Daylight time added after the range test: 24.5 h is half past midnight.
        {24.5, 0, 30},
        {24 + 59 / 60.0 + 24 / 3600.0, 0, 59},
        {0.0, 0, 0},
    };
    for (const Case& c : cases) {
        const sky::ClockHourMinute reading = sky::clockReading(c.hours);
        EXPECT_EQ(reading.hour, c.hour) << c.hours;
        EXPECT_EQ(reading.minute, c.minute) << c.hours;
    }
}

TEST(RiseSet, BodiesThatNeverCrossTheHorizonGiveNoTimes) {
    struct Case {
        const char* what;
        RaDecParts position;
        float latitude;
    };
    const Case cases[] = {
        {"circumpolar at +45", {6, 0, 50, 0}, 45},
        {"never rises at +45", {6, 0, -50, 0}, 45},
        {"circumpolar at -45", {18, 30, -50, 0}, -45},
        {"never rises at -45", {18, 30, 50, 0}, -45},
        {"off the equator seen from the pole", {3, 0, 10, 0}, 90},
    };
    for (const Case& c : cases) {
        const RiseSetTexts got =
            riseSetTexts(c.position, c.latitude, 0, 15, 6, 1995, UT_ZONE);
        EXPECT_EQ(got.rising, "--:--") << c.what;
        EXPECT_EQ(got.setting, "--:--") << c.what;
    }
}

TEST(RiseSet, GrazingBodyRisesAndSetsAtTheSameMinute) {
    for (float dec : {45.0f, -45.0f}) {
        const RiseSetTexts got =
            riseSetTexts({4, 20, dec, 0}, 45, 10, 3, 9, 2010, UT_ZONE);
        EXPECT_NE(got.rising, "--:--") << dec;
        EXPECT_EQ(got.rising, got.setting) << dec;
    }
}

TEST(RiseSet, VenusAtBostonAgreesWithPublishedTimes) {
    // Venus on 1988 March 20 at RA 2h 46m 55.5s, Dec +18d 26.46m, from
    // 42.3333 N, 71.0833 W: published rising 12h 25m UT, setting 2h 55m UT.
    // Those include refraction and the disc (-0.5667 degrees, about 3.4 min
    // here) and the planet's motion through the day, which a fixed position
    // ignores: 6 minutes covers both.
    const RaDecParts venus{2, 46 + 55.5f / 60, 18, 26.455f};
    const RiseSetTexts got =
        riseSetTexts(venus, 42.3333f, 71.0833f, 20, 3, 1988, UT_ZONE);
    EXPECT_LE(std::abs(minutesOfDay(got.rising) - minutesOfDay("12:25")), 6) << got.rising;
    EXPECT_LE(std::abs(minutesOfDay(got.setting) - minutesOfDay(" 2:55")), 6) << got.setting;
    // The geometric horizon is reached later at rising, earlier at setting.
    EXPECT_GT(minutesOfDay(got.rising), minutesOfDay("12:25"));
    EXPECT_LT(minutesOfDay(got.setting), minutesOfDay(" 2:55"));
}

TEST(RiseSet, ZoneAndDaylightSavingShiftTheClock) {
    const RaDecParts venus{2, 46 + 55.5f / 60, 18, 26.455f};
    const RiseSetTexts ut =
        riseSetTexts(venus, 42.3333f, 71.0833f, 20, 3, 1988, UT_ZONE);
    const float eastern = 1;  // five hours behind UT
    const RiseSetTexts standard =
        riseSetTexts(venus, 42.3333f, 71.0833f, 20, 3, 1988, eastern);
    const RiseSetTexts daylight =
        riseSetTexts(venus, 42.3333f, 71.0833f, 20, 3, 1988, eastern, true);
    EXPECT_EQ(minutesBetween(ut.rising, standard.rising), 300);
    EXPECT_EQ(minutesBetween(ut.setting, standard.setting), 300);
    EXPECT_EQ(minutesBetween(daylight.rising, standard.rising), 60);
    EXPECT_EQ(minutesBetween(daylight.setting, standard.setting), 60);
}

TEST(RiseSet, NegativeZeroDeclinationIsSouthOfTheEquator) {
    // At 45 N a declination of -0d30m keeps the body 2 x 0.5 degree of hour
    // angle (4 minutes) shorter above the horizon at each end than +0d30m.
    // RA 1h 10m 46s transits near 12h UT at Greenwich on 1987 April 10.
    const RiseSetTexts south =
        riseSetTexts({1, 10.77f, -0.0f, 30}, 45, 0, 10, 4, 1987, UT_ZONE);
    const RiseSetTexts north =
        riseSetTexts({1, 10.77f, 0.0f, 30}, 45, 0, 10, 4, 1987, UT_ZONE);
    const int laterRising = minutesOfDay(south.rising) - minutesOfDay(north.rising);
    const int earlierSetting = minutesOfDay(north.setting) - minutesOfDay(south.setting);
    EXPECT_GE(laterRising, 3);
    EXPECT_LE(laterRising, 5);
    EXPECT_GE(earlierSetting, 3);
    EXPECT_LE(earlierSetting, 5);
}

TEST(RiseSet, FractionOfTheDayChangesNothing) {
    const RaDecParts body{14, 22.4f, -8, 12};
    const RiseSetTexts whole = riseSetTexts(body, 35, -139, 15, 7, 2024, -13);
    for (double day : {15.25, 15.5, 15.9, 15.999}) {
        const RiseSetTexts part = riseSetTexts(body, 35, -139, day, 7, 2024, -13);
        EXPECT_EQ(part.rising, whole.rising) << day;
        EXPECT_EQ(part.setting, whole.setting) << day;
    }
}

}  // namespace
