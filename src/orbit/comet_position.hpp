// The comet's geocentric position for one instant.
#pragma once

#include <optional>

#include "civil/date.hpp"
#include "orbit/comet_elements.hpp"
#include "sky/degree_trig.hpp"

namespace orbit {

struct CometPlace {
    sky::RaDecParts position;  // equinox 2000.0, to 0.1 minute of time and the whole arcminute
    float raHours = 0;         // the same place unrounded: hours
    float decDegrees = 0;      // degrees
    float earthDistance = 0;   // AU
    float sunDistance = 0;     // AU
};

// The angles of the elements must be referred to the equinox 1950.0.
// Empty when the orbit has no solution at that instant.
// The instant is in UT, its day with the fraction of the day.
std::optional<CometPlace> cometPosition(const CometElements& elements, const civil::Date& instant);

}  // namespace orbit
