// Twilight at 12 and 18 degrees, the comet at those moments, and the comet's
// own columns: position, distances, rising and setting.
#pragma once

#include <functional>
#include <optional>

#include "orbit/comet_elements.hpp"
#include "orbit/comet_position.hpp"
#include "report/daily_trap.hpp"
#include "report/day_block.hpp"
#include "sky/rise_set.hpp"
#include "sky/sidereal.hpp"

namespace report {

// Where the comet and the horizon computations come from; the real ones in
// a run, stand-ins in tests.
struct CometSources {
    std::function<std::optional<orbit::CometPlace>(float year, float month, double day)> position;
    std::function<std::optional<sky::HorizonPosition>(const sky::RaDecParts&, float latitude, float longitude,
                                                      double day, float month, float year)>
        altitudeAzimuth;
    std::function<sky::RiseSetTexts(const sky::RaDecParts&, float latitude, float longitude, double day,
                                    float month, float year, float labelIndex, float zoneNumber)>
        riseSet;
    std::function<sky::RaDecParts(const sky::RaDecParts&, float fromEquinox, float toEquinox)> precess;
};

// The comet of these elements, with the sky computations of the program.
CometSources cometSourcesFor(const orbit::CometElements& elements);

// A UT instant for the comet: the month and year at 32 bits, the day with
// its fraction at 64.
struct CometInstant {
    float year = 0, month = 0;
    double day = 0;
};

// The day shift of a twilight moment's clock reading: +1 for an evening
// moment before 12:00, -1 for a morning one after 12:00, else 0.
double nightShift(bool evening, ClockReading clock);

// The UT instant of a clock time of the date.  dayShift moves it to the
// calendar day the moment belongs to (+1 for an evening moment after
// midnight, -1 for a morning one before it).  A day beyond the month's
// length plus one is carried into the next month.
CometInstant utDayFraction(const DayInputs& in, float hours, float minutes, double dayShift, DailyTrap& trap);

// g: the time correction for the Sun's change in declination between noon
// and the event.  Empty when it cannot be formed.
std::optional<float> declinationDrift(float hourAngle, const SunOfDay& sun, float latitudeRad);

// The copy of a 2000.0 position for the RA and DEC columns: precessed to the
// output equinox, rounded to 0.1 minute of time and the whole arcminute with
// the carries, the right ascension within 0h to 24h.
sky::RaDecParts printedPosition(const sky::RaDecParts& place2000, float outputEquinox, const CometSources& sources);

// Nautical dawn and nautical twilight (Sun 12 degrees down) with the comet
// at both, and the comet's columns of the day.
void nauticalTwilightAndComet(const DayInputs& in, const CometSources& sources, DayWork& work, DailyTrap& trap);

// Dawn and twilight (Sun 18 degrees down) with the comet at both.
void astronomicalTwilight(const DayInputs& in, const CometSources& sources, DayWork& work, DailyTrap& trap);

}  // namespace report
