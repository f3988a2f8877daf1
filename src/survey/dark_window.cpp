#include "survey/dark_window.hpp"

#include <cmath>

#include "civil/julian_day.hpp"
#include "sky/sidereal.hpp"
#include "civil/day_calendar.hpp"
#include "daily/constants.hpp"
#include "daily/horizon_events.hpp"
#include "daily/sun_for_day.hpp"
#include "daily/twilight_comet.hpp"
#include "numeric/degree_trig.hpp"

namespace survey {

namespace {

// Julian day minus the daily table's day number (which counts from 1980).
constexpr double DAY_NUMBER_ORIGIN = 2447689.0;

// Where one end of the night falls.
enum class SunSide { crosses, alwaysBelow, alwaysAbove };
struct NightEnd {
    SunSide side = SunSide::alwaysAbove;
    double jd = 0;  // when it crosses
};

// The Sun's passage through the altitude on the morning (sign -1) or the
// evening (+1) of a date, brought into the span [fromJd, fromJd + 1).
NightEnd sunPassage(CivilDate date, const SurveySite& site, float sineOfAltitude, int sign, double fromJd) {
    const float y = float(date.year), m = float(date.month), d = float(date.day);
    const float dn = civil::dayNumber(civil::Date{y, m, double(d)});
    daily::ClockFrame frame;
    frame.latitudeRad = float(double(site.latitudeDeg) * double(daily::DEG_TO_RAD32));
    frame.longitudeWestRad = float(double(site.longitudeWestDeg) * double(daily::DEG_TO_RAD32));
    frame.zoneMeridian = 0;  // a UT clock
    const float noonOffset = float(double(frame.longitudeWestRad) / double(numeric::TWO_PI32) + 0.5);
    const daily::SunOfDay sun = daily::sunForDay(daily::dayInstant(dn, noonOffset));
    frame.meanSunLongitude = sun.meanLongitude;

    const daily::HourAngle h = daily::hourAngleAtAltitude(sineOfAltitude, sun.declination, frame);
    NightEnd end;
    if (!std::isfinite(h.cosine)) return end;
    if (h.cosine >= 1) {
        end.side = SunSide::alwaysBelow;
        return end;
    }
    if (h.cosine <= -1 || !h.hourAngle) return end;
    const float h0 = *h.hourAngle;
    const float drift = daily::declinationDrift(h0, sun, frame.latitudeRad).value_or(0.0f);
    const float angle = daily::eventClockAngle(float(sign * double(h0)), sun.rightAscension, frame);
    const double hours = (double(angle) + double(drift)) * 24.0 / double(numeric::TWO_PI32);
    double jd = double(dn) + DAY_NUMBER_ORIGIN + hours / 24.0;
    jd -= std::floor(jd - fromJd);  // the occurrence within the night
    end.side = SunSide::crosses;
    end.jd = jd;
    return end;
}

}  // namespace

double julianDayAt0h(CivilDate date) {
    return civil::dateToJulianDay(civil::Date{float(date.year), float(date.month), double(date.day)});
}

CivilDate dateOfJulianDay(double julianDay) {
    const civil::Date c = civil::julianDayToDate(julianDay);
    return CivilDate{int(c.year), int(c.month), int(std::floor(c.day + 1e-6))};
}

double siderealDayStartOf(const DarkWindow& window, const civil::Date& instant) {
    const civil::Date day{instant.year, instant.month, std::floor(instant.day)};
    for (std::size_t i = 0; i < window.days.size(); ++i) {
        const civil::Date& kept = window.days[i];
        if (kept.year == day.year && kept.month == day.month && kept.day == day.day) return window.siderealDayStarts[i];
    }
    return sky::siderealDayStart(day);
}

float dynamicalDays(double julianDay) {
    // The daily table's time argument, with its small step from UT to
    // dynamical time.
    const float t = float(julianDay - (DAY_NUMBER_ORIGIN - 3449.5));
    return daily::withDynamicalStep(t, daily::CoefficientWidth::Bits64);
}

std::optional<DarkWindow> darkWindow(CivilDate date, const SurveySite& site, double sunAltitudeDeg) {
    const double jd0 = julianDayAt0h(date);
    // The site's mean noon of the date, UT.
    const double noonJd = jd0 + 0.5 + double(site.longitudeWestDeg) / 360.0;
    const float sine = float(std::sin(sunAltitudeDeg * numeric::PI / 180.0));
    const CivilDate next = dateOfJulianDay(jd0 + 1.0);

    const NightEnd evening = sunPassage(date, site, sine, +1, noonJd);
    const NightEnd morning = sunPassage(next, site, sine, -1, noonJd);
    if (evening.side == SunSide::alwaysAbove || morning.side == SunSide::alwaysAbove) return std::nullopt;
    DarkWindow window{noonJd, noonJd + 1.0};
    if (evening.side == SunSide::crosses) window.startJd = evening.jd;
    if (morning.side == SunSide::crosses) window.endJd = morning.jd;
    if (!(window.endJd > window.startJd)) return std::nullopt;
    const double firstDayJd = std::floor(window.startJd - 0.5) - 0.5;
    for (std::size_t i = 0; i < window.days.size(); ++i) {
        const civil::Date day = civil::julianDayToDate(firstDayJd + double(i));
        window.days[i] = {day.year, day.month, std::floor(day.day + 1e-6)};
        window.siderealDayStarts[i] = sky::siderealDayStart(window.days[i]);
    }
    return window;
}

}  // namespace survey
