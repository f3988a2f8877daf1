// A right ascension and declination as they travel between the comet
// position, the daily loop and the horizon computations.
#pragma once

namespace sky {

struct RaDecParts {
    float raHours = 0;     // whole hours
    float raMinutes = 0;   // minutes with a decimal fraction
    float decDegrees = 0;  // whole degrees, carrying the sign (-0 for -1 < dec < 0)
    float decMinutes = 0;  // minutes, never negative
};

}  // namespace sky
