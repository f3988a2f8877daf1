// Rising and setting clock texts of a body held at a fixed position.
#pragma once

#include <string>

#include "sky/degree_trig.hpp"

namespace sky {

struct RiseSetTexts {
    std::string rising;   // five characters, "--:--" when none
    std::string setting;
};

RiseSetTexts riseSetTimes(const RaDecParts& position, float latitude, float longitude, double day,
                          float month, float year, float labelIndex, float zoneNumber);

}  // namespace sky
