// The eight planets' heliocentric places, for the pull they exert on a comet.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace precise {

constexpr int PLANET_COUNT = 8;  // Mercury, Venus, the Earth with the Moon, Mars ... Neptune

using PlanetPlaces = std::array<std::array<double, 3>, PLANET_COUNT>;  // heliocentric, AU, J2000 mean equator

// The planets from ERFA's planetary theory (Simon et al. 1994, eraPlan94:
// the Earth-Moon barycentre among them), over 1000 to 3000 AD, where the
// theory holds; Jupiter, Saturn, Uranus and Neptune from 1990 to 2040 from
// JPL's DE405 instead, where the theory is tens of arcseconds off and a
// comet's close approach to Jupiter would carry that into its path.  Both
// are costly beside a comet's force, so they are fitted along the way, 16
// days at a time, by Chebyshev series that reproduce them to 1e-9 of each
// planet's distance; the fitted spans are kept and shared.  Shared read-only
// between threads without a lock: a span is made by the first thread that
// needs it (two may make the same one, and one is kept), and once made never
// changes or moves.
class PlanetEphemeris {
public:
    // the planets with their DE405 masses
    static std::shared_ptr<const PlanetEphemeris> make();
    // the planets in their places but without mass: a comet moves under the
    // Sun alone (for checking the integration against two-body motion)
    static std::shared_ptr<const PlanetEphemeris> weightless();

    // the planets' GM, AU^3/day^2
    const std::array<double, PLANET_COUNT>& gm() const { return gm_; }

    struct Span;
    // The planets and the acceleration they give the Sun (sum of GM r / r^3,
    // AU/day^2): what a heliocentric path feels of them besides their
    // direct pull, fitted like the places so a force costs no more for it.
    struct Pull {
        PlanetPlaces places;
        std::array<double, 3> sunAcceleration;
    };
    std::optional<Pull> pullAt(double ttJd, const Span*& hint) const;
    // The planets at ttJd; empty outside the theory's years.  `hint` is the
    // span a caller used last (start with nullptr): a caller that keeps it
    // finds the next place without the lock.
    std::optional<PlanetPlaces> placesAt(double ttJd, const Span*& hint) const;
    std::optional<PlanetPlaces> placesAt(double ttJd) const;

    explicit PlanetEphemeris(const std::array<double, PLANET_COUNT>& gm);
    ~PlanetEphemeris();

private:
    std::array<double, PLANET_COUNT> gm_;
    // one slot a span over the theory's years, filled on first use; a slot
    // once filled never changes, so readers need no lock
    std::unique_ptr<std::atomic<const Span*>[]> spans_;
    const Span* spanAt(double ttJd) const;
};

}  // namespace precise
