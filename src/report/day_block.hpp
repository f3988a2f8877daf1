// The printable values of one day and the values of the day the steps work on.
#pragma once

#include <array>
#include <string>

#include "report/horizon_events.hpp"
#include "report/moon_events.hpp"
#include "report/sun_for_day.hpp"
#include "report/zone_labels.hpp"
#include "sky/degree_trig.hpp"

namespace report {

// A twilight moment and the comet seen then.
struct TwilightMoment {
    std::string clock = NO_CLOCK;
    float altitude = 0;      // degrees
    float azimuth = 0;       // degrees from north through east
    bool cometKnown = true;  // false: the orbit gives no position at that moment
};

// Every value printed in a day's block.  One instance lives for the whole
// report: a step that fails leaves the previous day's value in place.
struct DayBlock {
    std::string dateText = "000000";
    std::string weekday = "   ";
    std::string zoneLabel = "   ";
    sky::RaDecParts cometPlace;  // as printed: at the output equinox
    float earthDistance = 0;     // AU
    float sunDistance = 0;       // AU
    bool cometKnown = false;     // false: the orbit gives no position at 0h UT
    std::string cometRise = NO_CLOCK, cometSet = NO_CLOCK;
    std::string moonRise = NO_CLOCK, moonSet = NO_CLOCK;
    std::string phase = "  0";
    TwilightMoment dawn, nauticalDawn, nauticalTwilight, twilight;
};

// What the steps of one day read: the date, the zone's clock, the day's Sun
// and the site.
struct DayInputs {
    float year = 0, month = 0, day = 0;
    float zoneNumber = 0;
    ZoneOfDay zone;
    SunOfDay sun;
    float latitudeDeg = 0, longitudeDeg = 0;  // west positive
    ClockFrame frame;                         // the same site in radians, the day's meridian and L0
    float outputEquinox = 2000;
    const std::array<float, 13>* monthLengths = nullptr;  // indexed 1 to 12
};

// Working values that carry over from day to day.
struct DayWork {
    DayBlock block;
    SunOfDay sun;
    float drift = 0;  // the twilight's correction for the Sun's change in declination
    EventHistory riseHistory, setHistory;
};

}  // namespace report
