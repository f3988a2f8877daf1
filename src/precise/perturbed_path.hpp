// The comet's path integrated under the Sun and the planets.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "precise/planet_ephemeris.hpp"
#include "precise/state_vector.hpp"

namespace precise {

// Heliocentric motion under the Sun and the eight planets (the indirect
// term included, no forces but gravity), integrated by the Gragg-Bulirsch-
// Stoer method for second-order equations (Stoermer's rule extrapolated to
// zero step) with step-size control, from the epoch forwards and backwards.
// Each accepted step is kept as a checkpoint, at most 32 days apart and
// closer near the Sun.  A state between two checkpoints is the two-body
// motion from the earlier one plus the planets' share, which is small and
// smooth and is interpolated by the quintic through its value, rate and
// acceleration at both checkpoints (to 1e-8 AU); so a time asked twice, or
// times asked in increasing order, integrate each stretch once.
class PerturbedPath {
public:
    // empty without planets where they are needed (the ephemeris' years)
    static std::unique_ptr<PerturbedPath> start(const StateVector& atEpoch, double epochTtJd,
                                                std::shared_ptr<const PlanetEphemeris> planets);
    // empty where the integration cannot go: outside the planets' years,
    // or where the comet's path cannot be followed (a plunge into a planet)
    std::optional<StateVector> stateAt(double ttJd);
    // the same, integrated all the way from the nearer checkpoint instead of
    // interpolated: slower, for checking the interpolation
    std::optional<StateVector> integratedTo(double ttJd);

private:
    using Vector = std::array<double, 3>;
    struct Checkpoint {
        double ttJd;
        StateVector state;
        Vector acceleration;  // all of it, the Sun's and the planets'
        // the planets' share at this checkpoint of the path from the one
        // before (the interval's end): its offset from the two-body motion,
        // that offset's rate and acceleration
        Vector offset, offsetRate, offsetAcceleration;
    };
    struct Direction {
        std::vector<Checkpoint> points;  // away from the epoch
        double nextStepDays = 0;         // signed
        bool blocked = false;            // no further
    };
    std::shared_ptr<const PlanetEphemeris> planets_;
    const PlanetEphemeris::Span* hint_ = nullptr;
    Direction forward_, backward_;

    bool acceleration(double ttJd, const Vector& r, Vector& a);
    // one extrapolated step of h days from (t, s) with acceleration a0
    // there; false if it does not converge, with hNext the step to try
    // instead, and `failed` where the forces cannot be had
    bool step(double t, const StateVector& s, const Vector& a0, double h, StateVector& out, double& hNext,
              bool& failed);
    bool extend(Direction& direction, double ttJd);
    std::optional<StateVector> integrate(double from, StateVector s, double to, double h);
    // the checkpoints of the direction of t: the interval holding it
    std::optional<std::pair<const Checkpoint*, const Checkpoint*>> interval(double ttJd);
};

}  // namespace precise
