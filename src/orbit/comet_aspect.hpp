// How the comet stands to the Sun as seen from the Earth: its predicted
// brightness, its elongation and phase angle, and which way its tail points.
#pragma once

#include <optional>
#include <string_view>

#include "orbit/comet_elements.hpp"
#include "orbit/comet_position.hpp"

namespace orbit {

struct CometAspect {
    // Total magnitude m1 = H + 5 log10(delta) + 2.5 k log10(r); absent
    // unless the elements give both H and k.
    std::optional<double> magnitude;
    double elongationDeg = 0;   // angle Sun-Earth-comet, 0 to 180
    double phaseAngleDeg = 0;   // angle Sun-comet-Earth, 0 to 180
    // Position angle of the anti-solar direction at the comet, from north
    // (of 2000.0) through east, 0 to 360; absent when the Sun stands exactly
    // behind or in front of the comet and the tail points along the line of
    // sight.
    std::optional<double> tailPositionAngleDeg;
    // IAU abbreviation of the constellation holding the comet's direction
    // (taken from the geocentric vector, before the printed rounding).
    std::optional<std::string_view> constellation;
};

// The magnitude takes the distances the position gives (delta and r, as
// printed); the angles and the constellation take its vectors.  Empty when the position is
// degenerate (a zero or non-finite vector).
std::optional<CometAspect> cometAspect(const CometElements& elements, const CometPlace& place);

// The total magnitude alone; empty without H or k, or for a distance that is
// not positive.
std::optional<double> totalMagnitude(double absoluteMagnitude, double slopeParameter,
                                     double earthDistance, double sunDistance);

}  // namespace orbit
