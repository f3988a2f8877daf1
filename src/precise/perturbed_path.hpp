// The comet's path integrated under the Sun and the planets.
#pragma once

#include <memory>
#include <optional>

#include "precise/state_vector.hpp"

namespace precise {

class PlanetEphemeris;

class PerturbedPath {
public:
    static std::unique_ptr<PerturbedPath> start(const StateVector& atEpoch, double epochTtJd,
                                                std::shared_ptr<const PlanetEphemeris> planets);
    std::optional<StateVector> stateAt(double ttJd);
};

}  // namespace precise
