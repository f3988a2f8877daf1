#include "daily/horizon_events.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "daily/constants.hpp"

namespace daily {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

// The clock angle of a clock time, 2pi for 24 hours.
float angleOf(double hours) { return float(hours / 24.0 * 2.0 * 3.14159265358979323846); }

TEST(ClockText, RoundsToTheNearestMinuteAndWrapsMidnight) {
    struct Case {
        float angle;
        float hours, minutes;
    };
    const Case cases[] = {
        {0.0f, 0, 0},
        {float(TWO_PI32 - 0.001f), 0, 0},  // after 23:59:30 the minute rounds into the next day
        {angleOf(17 + 5.6 / 60), 17, 6},
        {angleOf(5 + 7.2 / 60), 5, 7},
        {angleOf(23 + 59.4 / 60), 23, 59},
        {angleOf(12), 12, 0},
        {angleOf(9 + 59.6 / 60), 10, 0},
    };
    for (const auto& c : cases) {
        const auto time = clockTimeOf(c.angle);
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->hours, c.hours) << c.angle;
        EXPECT_EQ(time->minutes, c.minutes) << c.angle;
    }
}

TEST(ClockReading, WrapsAndRefusesWhatIsNoClockTime) {
    EXPECT_EQ(wrapHour(24), 0);
    EXPECT_EQ(wrapHour(-1), 23);
    EXPECT_EQ(wrapHour(NO_EVENT), NO_EVENT);
    EXPECT_TRUE(isClockReading({NO_EVENT, NO_EVENT}));
    EXPECT_FALSE(isClockReading({std::nanf(""), 0}));
    EXPECT_FALSE(isClockReading({3, 1e7f}));
    EXPECT_FALSE(clockTimeOf(std::nanf("")).has_value());
    EXPECT_FALSE(eventTimeOf({NO_EVENT, NO_EVENT}).has_value());
}

TEST(HourAngleAtAltitude, FindsOrRefusesTheAltitude) {
    // On the equator, for a body on the celestial equator, c is the sine itself.
    const ClockFrame equator{};
    const HourAngle h = hourAngleAtAltitude(-0.20791f, 0.0f, equator);
    EXPECT_FLOAT_EQ(h.cosine, -0.20791f);
    ASSERT_TRUE(h.hourAngle.has_value());
    EXPECT_NEAR(*h.hourAngle, (90 + 12) * DEG, 1e-4);  // 12 degrees below the horizon past the quarter turn

    // At 60 degrees north in June the Sun never gets 12 degrees below the horizon.
    ClockFrame north{};
    north.latitudeRad = float(60 * DEG);
    const HourAngle june = hourAngleAtAltitude(-0.20791f, float(23.4 * DEG), north);
    EXPECT_LT(june.cosine, -1.0f);
    EXPECT_FALSE(june.hourAngle.has_value());
    // ... but it does reach it in December.
    EXPECT_TRUE(hourAngleAtAltitude(-0.20791f, float(-23.4 * DEG), north).hourAngle.has_value());
}

TEST(EventClockAngle, TurnsHourAnglesIntoZoneClock) {
    // A body at the mean Sun's right ascension crosses the meridian at local
    // mean noon; on the zone's meridian that is 12:00 on the clock, and 15
    // degrees further west one hour later.
    ClockFrame frame;
    frame.longitudeWestRad = float(75 * DEG);
    frame.zoneMeridian = float(75 * DEG);
    frame.meanSunLongitude = 1.0f;
    struct Case {
        double siteDeg, hourAngle;
        double clockHours;
    };
    const Case cases[] = {{75, 0, 12}, {75, -3.14159265 / 2, 6}, {75, 3.14159265 / 2, 18}, {90, 0, 13}, {60, -3.14159265, 23}};
    for (const auto& c : cases) {
        frame.longitudeWestRad = float(c.siteDeg * DEG);
        const float angle = eventClockAngle(float(c.hourAngle), 1.0f, frame);
        EXPECT_NEAR(angle, angleOf(c.clockHours), 1e-5) << c.siteDeg << " " << c.hourAngle;
    }
}

}  // namespace
}  // namespace daily
