// True anomaly and distance from the time since perihelion.
#pragma once

#include <optional>

namespace orbit {

struct OrbitSolution {
    float trueAnomaly = 0;  // radians, 0 <= v < 2 pi
    float radius = 0;       // AU
};

// q in AU, t in days from perihelion.  Empty for e >= 1 when the
// near-parabolic method gives up (far from perihelion).
std::optional<OrbitSolution> solveOrbit(float q, float e, float t);

}  // namespace orbit
