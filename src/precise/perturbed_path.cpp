#include "precise/perturbed_path.hpp"

namespace precise {

// The integration comes next; until then no perturbed orbit is made.
std::unique_ptr<PerturbedPath> PerturbedPath::start(const StateVector&, double, std::shared_ptr<const PlanetEphemeris>) {
    return nullptr;
}

std::optional<StateVector> PerturbedPath::stateAt(double) { return std::nullopt; }

}  // namespace precise
