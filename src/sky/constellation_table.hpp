// The constellation boundary zones, equinox B1875.0, built from the
// published table in data/.
#pragma once

#include <span>

namespace sky {

struct ConstellationZone {
    double raLowHours;   // included
    double raHighHours;  // excluded
    double decLowDeg;
    char abbreviation[4];
};

// Ordered by descending lower declination; the last zone covers the sky
// down to -90 degrees.
std::span<const ConstellationZone> constellationZones();

}  // namespace sky
