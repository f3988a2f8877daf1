#include "report/horizon_events.hpp"

#include <cmath>
#include <cstdio>

#include "report/constants.hpp"
#include "report/moon.hpp"

namespace report {

HourAngle hourAngleAtAltitude(float sineOfAltitude, float declination, const ClockFrame& frame) {
    const double phi = frame.latitudeRad, dec = declination;
    HourAngle result;
    result.cosine = float((double(sineOfAltitude) - std::sin(phi) * std::sin(dec)) /
                          (std::cos(phi) * std::cos(dec)));
    if (!(std::fabs(result.cosine) <= 1.0f)) return result;  // also a NaN: no hour angle
    const double c = result.cosine;
    result.hourAngle = fullCircleAngle(float(std::sqrt(1.0 - c * c)), result.cosine);
    return result;
}

float eventClockAngle(float signedHourAngle, float rightAscension, const ClockFrame& frame) {
    const float a = float(double(signedHourAngle) + double(rightAscension) + double(frame.longitudeRad) -
                          double(frame.zoneMeridian) - double(frame.meanSunLongitude) - double(PI32));
    return fullCircleAngle(float(std::sin(double(a))), float(std::cos(double(a))));
}

ClockReading angleToClock(float clockAngle) {
    const float x = float(double(clockAngle) * 24.0 / double(TWO_PI32));
    ClockReading reading;
    reading.hours = std::floor(x);
    reading.minutes = float(std::floor((double(x) - double(reading.hours)) * 60.0));
    return reading;
}

float wrapHour(float hours) {
    if (hours == NO_EVENT) return hours;
    if (hours < 0) hours = float(double(hours) + 24.0);
    if (hours > 23) hours = float(double(hours) - 24.0);
    return hours;
}

std::optional<std::string> formatClock(float hours, float minutes) {
    if (hours == NO_EVENT) return NO_CLOCK;
    // Whole values of modest size only; anything else is no clock reading.
    if (!(std::fabs(hours) < 1e6f) || !(std::fabs(minutes) < 1e6f)) return std::nullopt;
    char hourText[16], minuteText[16];
    // Decimal text with a blank for the plus sign, then its last 2 characters.
    std::snprintf(hourText, sizeof hourText, "%c%.0f", std::signbit(hours) ? '-' : ' ', std::fabs(hours));
    std::snprintf(minuteText, sizeof minuteText, "%.0f", double(minutes));
    std::string hourPart(hourText);
    hourPart = hourPart.substr(hourPart.size() - 2);
    std::string minutePart(minuteText);
    if (minutePart.size() == 1) minutePart = "0" + minutePart;
    return hourPart + ":" + minutePart;
}

ClockTime clockTimeOf(float clockAngle, float correction) {
    ClockTime time;
    time.reading = angleToClock(float(double(clockAngle) + double(correction) + double(HALF_MINUTE_ANGLE)));
    time.reading.hours = wrapHour(time.reading.hours);
    time.text = formatClock(time.reading.hours, time.reading.minutes);
    return time;
}

}  // namespace report
