// One comet on one night: whether it stands high enough in the dark, when
// it stands highest, and how it looks then.
#pragma once

#include <optional>
#include <string_view>

#include "orbit/comet_elements.hpp"
#include "survey/dark_window.hpp"

namespace survey {

struct SurveyLimits {
    double minAltitudeDeg = 10;            // the comet must stand higher than this ...
    double sunAltitudeDeg = -12;           // ... while the Sun stands lower than this
    std::optional<double> limitMagnitude;  // listed only when brighter (smaller) than this
};

// Elements as the comet position takes them: the angles referred to the
// equinox 1950.0 (H and k kept).
orbit::CometElements elementsForPosition(const orbit::CometElements& elements);

// The comet at its best moment of a night.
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

// The comet of these elements (already referred to 1950.0) on the night of
// the date, given that night's dark window.  Empty when it does not rise
// above the minimum altitude in the window, when it is known to be fainter
// than the limit, or when its position cannot be computed at some instant
// the search needs (such a night is skipped, never guessed).
std::optional<NightSighting> surveyNight(const orbit::CometElements& elements1950, CivilDate night,
                                         const DarkWindow& window, const SurveySite& site,
                                         const SurveyLimits& limits);

// Whether a sighting passes the limits (observable is already given).
bool brightEnough(const NightSighting& sighting, const SurveyLimits& limits);

// The comet's altitude at a UT instant, the plain way, for measuring the
// search against a dense sampling.  Empty where the position fails.
std::optional<float> altitudeAt(const orbit::CometElements& elements1950, double jd, const SurveySite& site);

}  // namespace survey
