// A body's place and motion at an instant.
#pragma once

#include <array>

namespace precise {

// heliocentric, ICRS axes (J2000 mean equator)
struct StateVector {
    std::array<double, 3> positionAu{}, velocityAuPerDay{};
};

// The Sun's mass as the Gaussian gravitational constant gives it, k^2 in
// AU^3/day^2 (k = 0.01720209895): the value the astronomical unit was defined
// by and the one the Minor Planet Center's elements go with.
constexpr double GAUSS_K = 0.01720209895;
constexpr double SUN_GM = GAUSS_K * GAUSS_K;

}  // namespace precise
