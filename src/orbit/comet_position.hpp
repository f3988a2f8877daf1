// The comet's geocentric position for one instant.
#pragma once

#include <optional>

#include "orbit/comet_elements.hpp"
#include "sky/degree_trig.hpp"

namespace orbit {

struct CometPlace {
    sky::RaDecParts position;  // equinox 2000.0
    float earthDistance = 0;   // AU
    float sunDistance = 0;     // AU
};

// The angles of the elements must be referred to the equinox 1950.0.
// Empty when the orbit has no solution at that instant.
std::optional<CometPlace> cometPosition(const CometElements& elements, float obsYear,
                                        float obsMonth, double obsDay);

}  // namespace orbit
