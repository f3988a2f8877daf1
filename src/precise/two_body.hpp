// Motion on a conic about the Sun, solved in universal variables.
#pragma once

#include <optional>

#include "precise/orbit_elements.hpp"
#include "precise/state_vector.hpp"

namespace precise {

// The state on the perihelion (ICRS axes, the ecliptic J2000.0 turned by its
// obliquity of 84381.448") at the perihelion time.
StateVector perihelionState(const OrbitElements& elements, double gm = SUN_GM);

// The state dtDays after `start` on the conic it defines about a centre of
// mass gm (AU^3/day^2).  One formula for every eccentricity (ellipses,
// parabolas, hyperbolas and everything between) and every time span: the
// universal anomaly is found by Laguerre's iteration kept inside a bracket
// that always holds the root, so the solution never fails to converge.
// Empty only where no conic exists (zero position or angular momentum) or
// the numbers overflow.
std::optional<StateVector> twoBodyStep(const StateVector& start, double dtDays, double gm = SUN_GM);

// Stumpff's functions c0..c3 of z.
struct Stumpff {
    double c0, c1, c2, c3;
};
Stumpff stumpff(double z);

}  // namespace precise
