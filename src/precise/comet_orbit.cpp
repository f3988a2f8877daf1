#include "precise/comet_orbit.hpp"

#include <cmath>

#include "precise/perturbed_path.hpp"
#include "precise/two_body.hpp"

namespace precise {

CometOrbit::CometOrbit(OrbitModel model, std::optional<double> epochTtJd, const StateVector& reference,
                       double referenceTtJd)
    : model_(model), epochTtJd_(epochTtJd), reference_(reference), referenceTtJd_(referenceTtJd) {}

CometOrbit CometOrbit::twoBody(const OrbitElements& elements) {
    return {OrbitModel::TwoBody, elements.epochTtJd, perihelionState(elements), elements.perihelionTtJd};
}

std::optional<CometOrbit> CometOrbit::perturbed(const OrbitElements& elements,
                                                std::shared_ptr<const PlanetEphemeris> planets) {
    if (!elements.epochTtJd || !std::isfinite(*elements.epochTtJd)) return std::nullopt;
    const double epoch = *elements.epochTtJd;
    const auto atEpoch = twoBodyStep(perihelionState(elements), epoch - elements.perihelionTtJd);
    if (!atEpoch) return std::nullopt;
    auto path = PerturbedPath::start(*atEpoch, epoch, std::move(planets));
    if (!path) return std::nullopt;
    CometOrbit orbit(OrbitModel::Perturbed, epoch, *atEpoch, epoch);
    orbit.path_ = std::move(path);
    return orbit;
}

std::optional<StateVector> CometOrbit::heliocentricAt(double ttJd) const {
    if (!std::isfinite(ttJd)) return std::nullopt;
    if (path_) return path_->stateAt(ttJd);
    return twoBodyStep(reference_, ttJd - referenceTtJd_);
}

std::optional<CometOrbit> CometOrbit::osculatingAt(double ttJd) const {
    const auto state = heliocentricAt(ttJd);
    if (!state) return std::nullopt;
    return CometOrbit(OrbitModel::TwoBody, ttJd, *state, ttJd);
}

std::optional<CometOrbit> CometOrbit::continuedFrom(double ttJd,
                                                    std::shared_ptr<const PlanetEphemeris> planets) const {
    if (!path_) return *this;
    const auto state = heliocentricAt(ttJd);
    if (!state) return std::nullopt;
    auto path = PerturbedPath::start(*state, ttJd, std::move(planets));
    if (!path) return std::nullopt;
    CometOrbit orbit(OrbitModel::Perturbed, epochTtJd_, *state, ttJd);
    orbit.path_ = std::move(path);
    return orbit;
}

CometOrbit::CometOrbit(const CometOrbit& other)
    : model_(other.model_),
      epochTtJd_(other.epochTtJd_),
      reference_(other.reference_),
      referenceTtJd_(other.referenceTtJd_),
      path_(other.path_ ? std::make_unique<PerturbedPath>(*other.path_) : nullptr) {}

CometOrbit& CometOrbit::operator=(const CometOrbit& other) {
    if (this != &other) {
        CometOrbit copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CometOrbit::CometOrbit(CometOrbit&&) noexcept = default;
CometOrbit& CometOrbit::operator=(CometOrbit&&) noexcept = default;
CometOrbit::~CometOrbit() = default;

}  // namespace precise
