// One comet on one night under the precise method: the dark window from the
// Sun's centre, the comet's refracted altitude against the minimum, its best
// moment from its culmination foreseen and then found.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "orbit/comet_elements.hpp"
#include "precise/comet_orbit.hpp"
#include "precise/observer.hpp"
#include "precise/sky_frame.hpp"
#include "survey/night_survey.hpp"

namespace survey {

// The precise method's part of a survey: where the observer stands on the
// ellipsoid, and the orbit asked for (empty: perturbed for elements that
// carry an epoch of osculation, two-body for the others; a comet without
// an epoch, or whose path cannot be integrated, is two-body).
struct PreciseSurvey {
    precise::Observer observer;
    std::optional<precise::OrbitModel> orbit;
};

// Minutes between the frames of a night: a comet is evaluated at the frame
// nearest its culmination and carried from there by the Earth's turning.
inline constexpr double FRAME_STEP_DAYS = 10.0 / 1440.0;

// One night's sky, the same for every comet.  The night of a date runs
// from the site's mean noon to the next; its dark window is the part with
// the Sun's centre (geometric, unrefracted) below the altitude asked for,
// found to the second however briefly the Sun dips below it.  The frames
// are evenly spaced from the window's start to its end, both included.
struct PreciseSky {
    CivilDate night;
    bool dark = false;
    double startJd = 0, endJd = 0;  // UT Julian days
    std::vector<precise::SkyFrame> frames;

    // Room for the longest window, a whole day, taken now: a survey's
    // nights are made before its threads, which may leave no memory spare.
    PreciseSky() { frames.reserve(MAX_FRAMES); }
    static constexpr std::size_t MAX_FRAMES = std::size_t(1.0 / FRAME_STEP_DAYS) + 3;
};

// Fills `sky` for the night of `date` (its storage is reused night after
// night).  `frames` gives the frames (one per thread).
void preciseSkyOf(PreciseSky& sky, CivilDate date, double sunAltitudeDeg, precise::SkyFrames& frames);

// Where a comet stood at its last evaluation, from which the next
// culmination is foreseen: the Earth's turning angle less its hour angle,
// which moves with its apparent right ascension.
struct PreciseHint {
    double utJd = 0;
    double trailDeg = 0;                  // sidereal angle less the hour angle
    std::optional<double> rateDegPerDay;  // how fast that moves, once two nights gave it
};

// A comet made ready for its nights.
struct PreciseComet {
    orbit::CometElements elements;           // the name, H and k
    std::optional<precise::CometOrbit> orbit;  // empty: the elements give none
    // A perturbed orbit's planets, and the instant its path was last
    // integrated from (TT): every few weeks of nights it is begun afresh
    // there, so that what it keeps does not grow with the nights.
    std::shared_ptr<const precise::PlanetEphemeris> planets;
    double pathFromTtJd = 0;
    std::optional<PreciseHint> hint;
    // The night just searched had no place at an instant the search needed
    // (numbers that failed; every orbit has a place).
    bool unplaced = false;
};
// The planets are shared by every perturbed orbit of a survey.
PreciseComet preciseCometOf(const orbit::CometElements& elements, const PreciseSurvey& survey,
                            const std::shared_ptr<const precise::PlanetEphemeris>& planets);

// The comet at its highest in one night's dark window.
struct PreciseBest {
    CivilDate night;
    double bestJd = 0;     // UT
    float altitudeDeg = 0;  // apparent, refracted
    float azimuthDeg = 0;
    std::optional<double> magnitude;
    // The two-body orbit the night was computed with (the osculating one
    // of a perturbed orbit), for the sighting.
    std::optional<precise::CometOrbit> nightOrbit;
};

// Empty when the comet does not stand above the minimum altitude in the
// window, is not brighter than the limit, or has no place on that night.
std::optional<PreciseBest> preciseNight(PreciseComet& comet, const PreciseSky& sky, const SurveyLimits& limits);

// How the comet looks at its best moment, from a frame of that very
// instant: altitude, azimuth, magnitude, elongation, constellation, the
// Moon's lit part and distance.
std::optional<NightSighting> preciseSighting(const PreciseComet& comet, const PreciseBest& best,
                                             precise::SkyFrames& frames);

}  // namespace survey
