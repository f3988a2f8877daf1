// True anomaly and distance from the time since perihelion.
#pragma once

#include <optional>

namespace orbit {

struct OrbitSolution {
    float trueAnomaly = 0;  // radians, 0 <= v < 2 pi
    float radius = 0;       // AU
};

// What the solver takes from q and e alone, the same at every instant of
// one comet: worked out once, it gives every solution the same bits.
struct OrbitShape {
    float q = 0, e = 0;
    float semiMajorAxis = 0;      // AU, q / (1 - e) at 32 bits
    double meanMotionFactor = 0;  // a^-1.5
    double anomalyFactor = 0;     // sqrt((1 + e) / (1 - e))
};
OrbitShape orbitShape(float q, float e);

// q in AU, t in days from perihelion.  Empty for e >= 1 when the
// near-parabolic method gives up (far from perihelion).
std::optional<OrbitSolution> solveOrbit(float q, float e, float t);
std::optional<OrbitSolution> solveOrbit(const OrbitShape& shape, float t);

}  // namespace orbit
