#include "daily/day_series.hpp"

#include <cmath>

#include "civil/day_calendar.hpp"
#include "daily/constants.hpp"
#include "daily/moon.hpp"
#include "daily/moon_events.hpp"
#include "daily/sun_for_day.hpp"

namespace daily {

namespace {

// The weekday's place in the table of names (0 Sunday to 6 Saturday), as the
// name's 3 characters are looked up in 9-character cells; empty past it.
std::optional<int> weekdayIndex(float weekday) {
    if (!(weekday >= 0)) return std::nullopt;
    const double index = std::nearbyint(double(weekday));
    if (9.0 * index + 3.0 > double(civil::WEEKDAY_NAMES.size())) return std::nullopt;
    return int(index);
}

void moonEvent(float k, float t, float noonOffset, const ClockFrame& frame, const MoonPlace& atFirstTrial,
               EventHistory& history, std::optional<EventTime>& time, DailyTrap& trap) {
    const MoonEvent event = moonEventTime(k, t, noonOffset, frame, atFirstTrial);
    if (event.failed) trap.raise();
    ClockReading reading = angleToClock(float(double(event.clockAngle) + double(HALF_MINUTE_ANGLE)));
    if (event.clockAngle == NO_EVENT) reading = {NO_EVENT, NO_EVENT};
    reading = fillMissingEvent(history, reading);
    reading.hours = wrapHour(reading.hours);
    if (isClockReading(reading)) {
        time = eventTimeOf(reading);
    } else {
        trap.raise();
    }
}

void keepSun(SunOfDay& kept, const SunOfDay& fresh, DailyTrap& trap) {
    trap.keep(kept.meanLongitude, double(fresh.meanLongitude));
    trap.keep(kept.trueLongitude, double(fresh.trueLongitude));
    trap.keep(kept.rightAscension, double(fresh.rightAscension));
    trap.keep(kept.declination, double(fresh.declination));
}

}  // namespace

SiteFrame siteFrameOf(float latitudeDeg, float longitudeWestDeg) {
    const float degToRad = DEG_TO_RAD32;
    SiteFrame site;
    site.latitudeDeg = latitudeDeg;
    site.longitudeWestDeg = longitudeWestDeg;
    site.longitudeWestRad = float(double(longitudeWestDeg) * double(degToRad));
    site.latitudeRad = float(double(latitudeDeg) * double(degToRad));
    site.noonOffset = float(double(site.longitudeWestRad) / double(TWO_PI32) + 0.5);
    return site;
}

void computeDay(const DailySetup& setup, const CometSources& sources, const civil::Date& date, DayWork& work,
                DailyTrap& trap) {
    const SiteFrame& site = setup.site;
    DayRecord& record = work.record;
    record.date = date;

    const float d = civil::dayNumber(date);
    const float weekday = civil::weekdayOf(d);
    trap.keep(record.weekday, weekdayIndex(weekday));
    const float t = dayInstant(d, site.noonOffset);

    const civil::ZoneOfDay zone = setup.zone.on(date);
    trap.keep(record.zoneLabel, zone.label);
    record.hoursBehindUt = zone.hoursBehindUt();
    record.daylightSaving = zone.daylightSaving;

    keepSun(work.sun, sunForDay(t), trap);

    DayInputs in;
    in.date = date;
    in.zone = zone;
    in.sun = work.sun;
    in.latitudeDeg = site.latitudeDeg;
    in.longitudeWestDeg = site.longitudeWestDeg;
    in.frame = {site.latitudeRad, site.longitudeWestRad, zone.meridianRad, work.sun.meanLongitude};
    in.outputEquinox = setup.outputEquinox;
    in.monthLengths = &work.monthLengths;

    nauticalTwilightAndComet(in, sources, work, trap);
    astronomicalTwilight(in, sources, work, trap);

    const MoonPlace atFirstTrial = moonAtFirstTrial(t, site.noonOffset, in.frame);
    moonEvent(MOON_RISE, t, site.noonOffset, in.frame, atFirstTrial, work.riseHistory, record.moonRise, trap);
    moonEvent(MOON_SET, t, site.noonOffset, in.frame, atFirstTrial, work.setHistory, record.moonSet, trap);

    const MoonPlace moon = moonPosition(t);
    if (moon.failed) trap.raise();
    trap.keep(record.moonPhasePercent, moonPhasePercent(moon.longitude, work.sun.trueLongitude));
}

DaySeries::DaySeries(DailySetup setup) : DaySeries(setup, cometSourcesFor(setup.elements)) {}

DaySeries::DaySeries(DailySetup setup, CometSources sources)
    : setup_(std::move(setup)), sources_(std::move(sources)), date_(setup_.firstDay), remaining_(setup_.dayCount) {
    for (int month : {1, 3, 5, 7, 8, 10, 12}) work_.monthLengths[std::size_t(month)] = 31;
    for (int month : {4, 6, 9, 11}) work_.monthLengths[std::size_t(month)] = 30;
    work_.monthLengths[2] = civil::februaryLength(date_.year);
}

std::optional<DayRecord> DaySeries::next() {
    if (finished_) return std::nullopt;
    DailyTrap trap(errorFlag_);
    computeDay(setup_, sources_, date_, work_, trap);
    DayRecord record = work_.record;
    record.failed = errorFlag_ != 0;
    errorFlag_ = 0;

    remaining_ -= 1.0;
    if (!(remaining_ > 0)) {
        finished_ = true;
    } else {
        const civil::NextDay following = civil::nextDay(date_, work_.monthLengths);
        if (following.monthOutOfRange) trap.raise();  // marks the day it leads to
        date_ = following.date;
    }
    return record;
}

}  // namespace daily
