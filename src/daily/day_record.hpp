// One day of the table as numbers: what the daily computation yields and the
// table-line formatter, a CSV writer or a chart reads.
#pragma once

#include <optional>
#include <string>

#include "civil/date.hpp"
#include "sky/ra_dec_parts.hpp"

namespace daily {

// A moment on the site's zone clock.
struct EventTime {
    float hours = 0;    // whole hours of the clock
    float minutes = 0;  // whole minutes
    // The calendar day the moment falls on, from the date of the table line:
    // +1 for an evening twilight after midnight, -1 for a morning one before
    // it, else 0.  Rising and setting times are always read on the date.
    int dayShift = 0;
    // Set by the precise method only: the whole seconds of the moment (its
    // hours, minutes and seconds are the moment to the nearest second, which
    // a text of whole minutes rounds again), and the clock's offset at that
    // very moment (local clock minus UT, hours), which on the day the clocks
    // change may differ from the day's.
    float seconds = 0;
    std::optional<double> hoursAheadOfUt = std::nullopt;
};

// A twilight moment and the comet seen then.
struct TwilightMoment {
    std::optional<EventTime> time;  // empty: the Sun does not reach the depth that day
    float altitude = 0;             // degrees
    float azimuth = 0;              // degrees from north through east
    bool cometKnown = true;         // false: the orbit gives no position at that moment
};

// Every value of a day's block.  A step that fails on a day leaves the value
// it sets as it was the day before (the record starts with the values shown
// before any day succeeded) and marks the day `failed`.
struct DayRecord {
    civil::Date date;                  // the table line's date (whole 32-bit day)
    int weekday = -1;                  // 0 Sunday to 6 Saturday; -1 before any day had one
    std::string zoneLabel = "   ";     // 3 characters: EST, EDT, -ST, ...
    double hoursBehindUt = 0;          // hours the zone clock is behind UT that day
    bool daylightSaving = false;

    // The comet at 0h UT of the date, at the output equinox.
    bool cometKnown = false;           // false: the orbit gives no position then
    sky::RaDecParts cometPlace;        // as printed: 0.1 minute of time, whole arcminutes
    double raHours = 0;                // the same place unrounded, hours
    double decDegrees = 0;             // and degrees
    float earthDistance = 0;           // AU
    float sunDistance = 0;             // AU
    std::optional<EventTime> cometRise, cometSet;  // empty: circumpolar or never up
    std::optional<EventTime> moonRise, moonSet;    // empty: no such event on the date
    int moonPhasePercent = 0;          // lit part of the Moon's disc, 0 to 100
    TwilightMoment dawn, nauticalDawn, nauticalTwilight, twilight;

    bool failed = false;  // one of the day's steps failed numerically
};

}  // namespace daily
