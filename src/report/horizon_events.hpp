// Clock times of a body reaching an altitude, and their five-character texts.
#pragma once

#include <optional>
#include <string>

namespace report {

// The site and the day's clock, radians, 32-bit.
struct ClockFrame {
    float latitudeRad = 0;     // north positive
    float longitudeRad = 0;    // west positive
    float zoneMeridian = 0;    // working meridian of the day, one hour less under daylight saving
    float meanSunLongitude = 0;  // L0 of the day
};

struct HourAngle {
    float cosine = 0;                 // c: beyond +-1 the altitude is never reached
    std::optional<float> hourAngle;   // H in [0, pi] when |c| <= 1
};

// sineOfAltitude and declination of the body, latitude from the frame.
HourAngle hourAngleAtAltitude(float sineOfAltitude, float declination, const ClockFrame& frame);

// The zone clock, as an angle in [0, 2pi), at which a body at that right
// ascension has the signed hour angle (negative in the morning).
float eventClockAngle(float signedHourAngle, float rightAscension, const ClockFrame& frame);

struct ClockReading {
    float hours = 0;
    float minutes = 0;
};

// Whole hours and whole minutes of a clock angle (both cut, not rounded).
ClockReading angleToClock(float clockAngle);

// Hours into 0 to 23; NO_EVENT stays as it is.
float wrapHour(float hours);

// The clock text of an event that does not occur.
inline const std::string NO_CLOCK = "--:--";

// " 5:07", "17:45"; NO_CLOCK for NO_EVENT.  Empty when the values give no text.
std::optional<std::string> formatClock(float hours, float minutes);

// The clock text of an angle as every event caller forms it: the
// caller's correction and the half-minute
// constant added, cut to the minute, the hour wrapped.
struct ClockTime {
    ClockReading reading;
    std::optional<std::string> text;
};
ClockTime clockTimeOf(float clockAngle, float correction = 0);

}  // namespace report
