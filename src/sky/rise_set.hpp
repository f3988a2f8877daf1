// Rising and setting clock texts of a body held at a fixed position.
#pragma once

#include <string>

#include "sky/degree_trig.hpp"

namespace sky {

struct RiseSetTexts {
    std::string rising;   // five characters, "--:--" when none
    std::string setting;
};

// A clock time in hours (0 to 25, the daylight hour included) as five
// characters: the hour blank-padded, ":", the minutes zero-padded, rounded to
// the nearest minute with the hour folded below 24 before that rounding.
std::string clockText(double clockHours);

RiseSetTexts riseSetTimes(const RaDecParts& position, float latitude, float longitude, double day,
                          float month, float year, float labelIndex, float zoneNumber);

}  // namespace sky
