// One comet on one night: whether it stands high enough in the dark, when
// it stands highest, and how it looks then.
#pragma once

#include <optional>
#include <string_view>

#include "orbit/comet_elements.hpp"
#include "orbit/comet_position.hpp"
#include "survey/dark_window.hpp"

namespace survey {

// How both methods' night searches cut their work short.  A foreseen
// culmination this far outside the window (days) is not sought: the
// comet's own motion cannot bring it in.  When the two ends of the window
// stand nearer than END_CHOICE_HOURS to the culmination's hour angle, both
// are computed, otherwise only the one nearer.  Before the full search a
// night is given up when the comet, where it stands at the first instant
// computed, could not reach the minimum altitude or the limit even after
// moving this much within the night.  These only save work: every listed
// value comes from the full search.
inline constexpr double CULMINATION_MARGIN_DAYS = 0.05;
inline constexpr double END_CHOICE_HOURS = 0.25;
inline constexpr double DECLINATION_MARGIN_DEG = 5.0;
inline constexpr double MAGNITUDE_MARGIN = 1.0;

struct SurveyLimits {
    double minAltitudeDeg = 10;            // the comet must stand higher than this ...
    double sunAltitudeDeg = -12;           // ... while the Sun stands lower than this
    std::optional<double> limitMagnitude;  // listed only when brighter (smaller) than this
};

// A comet made ready for its nights: the elements with their angles
// referred to the equinox 1950.0 (H and k kept), as the comet position
// takes them, and the orbit worked out from them once.
struct SurveyComet {
    orbit::CometElements elements;
    orbit::CometOrbit orbit;
};
SurveyComet surveyCometOf(const orbit::CometElements& elements);

// What one night's search leaves for the next: where the comet stood, from
// which its next culmination is foreseen.
struct NightHint {
    std::optional<double> raHours;
    // The night just searched had no position at an instant the search
    // needed (a hyperbola far from perihelion, where the method has none).
    bool unplaced = false;
};

// The comet at its highest in one night's dark window.
struct NightBest {
    CivilDate night;          // the date whose evening begins the night
    double bestJd = 0;        // UT Julian day
    orbit::CometPlace place;  // there
    float altitudeDeg = 0;
    float azimuthDeg = 0;
    std::optional<double> magnitude;  // total magnitude, absent without H and k
};

// The comet at its best moment of a night, as it is listed.
struct NightSighting {
    CivilDate night;           // the date whose evening begins the night
    double bestJd = 0;         // UT Julian day of its greatest altitude in the dark window
    float altitudeDeg = 0;     // then
    float azimuthDeg = 0;      // from north through east
    std::optional<double> magnitude;  // total magnitude, absent without H and k
    double elongationDeg = 0;  // from the Sun
    std::optional<std::string_view> constellation;
    int moonPercent = 0;        // lit part of the Moon's disc
    double moonDistanceDeg = 0; // from the Moon's centre to the comet
};

// The comet on the night of the date, given that night's dark window.
// Empty when it does not rise above the minimum altitude in the window,
// when it is not brighter than the limit, or when its position cannot be
// computed at some instant the search needs (such a night is skipped,
// never guessed).
std::optional<NightBest> surveyNight(const SurveyComet& comet, CivilDate night, const DarkWindow& window,
                                     const SurveySite& site, const SurveyLimits& limits, NightHint& hint);

// How the comet looks at its best moment: its elongation, constellation,
// and the Moon's phase and distance from it then.  Empty when the position
// gives no direction (a zero or non-finite vector).
std::optional<NightSighting> sightingOf(const SurveyComet& comet, const NightBest& best);

// The comet's altitude at a UT instant, the plain way, for measuring the
// search against a dense sampling.  Empty where the position fails.
std::optional<float> altitudeAt(const SurveyComet& comet, double jd, const SurveySite& site);

}  // namespace survey
