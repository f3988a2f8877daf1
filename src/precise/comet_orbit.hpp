// The comet's heliocentric path: a conic about the Sun, or the path
// integrated under the pull of the Sun and the planets from the epoch of
// osculation.
#pragma once

#include <memory>
#include <optional>

#include "precise/orbit_elements.hpp"
#include "precise/state_vector.hpp"

namespace precise {

class PlanetEphemeris;
class PerturbedPath;

enum class OrbitModel { TwoBody, Perturbed };

// A value.  A two-body orbit is a few numbers, cheap to copy and safe to
// share between threads.  A perturbed orbit keeps its integration so far
// (checkpoints along the path, from which later questions start), so asking
// for increasing times, as a day-by-day report or a survey night after night
// does, integrates each stretch once; it changes that cache when asked, and
// must not be asked by two threads at once.  A copy takes its own cache.
class CometOrbit {
public:
    static CometOrbit twoBody(const OrbitElements& elements);
    // Empty without an epoch of osculation, or where the elements give no
    // orbit.  Without `planets` the orbit makes its own planet ephemeris;
    // orbits of one survey share one, which is safe between threads.
    static std::optional<CometOrbit> perturbed(const OrbitElements& elements,
                                               std::shared_ptr<const PlanetEphemeris> planets = {});

    // heliocentric, ICRS axes, at ttJd (TT); empty only where the numbers fail
    std::optional<StateVector> heliocentricAt(double ttJd) const;
    OrbitModel model() const { return model_; }
    // the epoch of osculation the orbit was built from (for two-body orbits
    // too, when the elements give one; the osculating orbit's instant for
    // one made by osculatingAt)
    std::optional<double> epochTtJd() const { return epochTtJd_; }
    // the two-body orbit that touches this one at ttJd, for fast work near
    // that instant (a night's events)
    std::optional<CometOrbit> osculatingAt(double ttJd) const;
    // The same path integrated afresh from its state at ttJd with these
    // planets, what was integrated before let go: a survey that goes on
    // night after night keeps a few checkpoints a comet, however many
    // nights.  A two-body orbit is itself; empty where the path has no state.
    std::optional<CometOrbit> continuedFrom(double ttJd, std::shared_ptr<const PlanetEphemeris> planets) const;

    CometOrbit(const CometOrbit& other);
    CometOrbit& operator=(const CometOrbit& other);
    CometOrbit(CometOrbit&&) noexcept;
    CometOrbit& operator=(CometOrbit&&) noexcept;
    ~CometOrbit();

private:
    CometOrbit(OrbitModel model, std::optional<double> epochTtJd, const StateVector& reference, double referenceTtJd);
    OrbitModel model_ = OrbitModel::TwoBody;
    std::optional<double> epochTtJd_;
    // two-body: the state at referenceTtJd_
    StateVector reference_;
    double referenceTtJd_ = 0;
    std::unique_ptr<PerturbedPath> path_;
};

}  // namespace precise
