// The whole catalogue over a run of nights, spread over threads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "elements/catalogue.hpp"
#include "survey/night_survey.hpp"
#include "survey/precise_night.hpp"

namespace survey {

struct SurveyRequest {
    SurveySite site;
    SurveyLimits limits;
    CivilDate firstNight;
    int nights = 1;
    unsigned threads = 0;  // 0: one a core
    // Set: the precise method (site above is then unused); empty: the classic one.
    std::optional<PreciseSurvey> precise;
};

// A comet that can be seen on at least one night of the run.
struct CometSurvey {
    std::size_t catalogueIndex = 0;  // its place in the catalogue
    std::string designation;
    std::string name;
    CivilDate firstNight, lastNight;  // first and last nights it can be seen
    int nightsSeen = 0;
    // Its brightest night (the highest when the magnitude is unknown; the
    // earliest of equals).
    NightSighting best;
};

// A comet that had no position on some nights of the run (a hyperbola far
// from perihelion, which the method cannot place): those nights are left
// out, and the caller can say so.
struct UnplacedComet {
    std::size_t catalogueIndex = 0;
    std::string designation;
    std::string name;
    int nights = 0;
    CivilDate firstNight, lastNight;
};

// Every comet of the catalogue on every night from the first, each comet
// on one thread at a time; the dark windows of a few weeks at a time and
// each comet's running summary are all it holds.  Brightest first, unknown magnitudes last; equal magnitudes by
// designation, then by place in the catalogue.  The same list whatever the
// number of threads, also when the system makes fewer than asked for.
// Memory that runs out on any thread ends the survey with std::bad_alloc,
// thrown here once every thread is done.
// The comets without a position on some nights go to `unplaced`, when
// given, in the catalogue's order.
std::vector<CometSurvey> surveyCatalogue(const std::vector<elements::CatalogueComet>& comets,
                                         const SurveyRequest& request,
                                         std::vector<UnplacedComet>* unplaced = nullptr);

// The dark window of a night as the request's method finds it (UT Julian
// days); empty when the Sun does not go below the depth that night.
struct NightDark {
    double startJd = 0, endJd = 0;
};
// The nights of the request: the first one's dark window, and how many
// have none.
struct NightsInTheDark {
    std::optional<NightDark> first;
    int withoutDark = 0;
};
NightsInTheDark nightsInTheDark(const SurveyRequest& request);

// Puts the summaries of several surveys (a catalogue read in batches) in
// the order surveyCatalogue lists them.
void sortListing(std::vector<CometSurvey>& listed);

// The summary of one comet over the nights of the request; empty when it is
// seen on none.
std::optional<CometSurvey> surveyComet(const elements::CatalogueComet& comet, const SurveyRequest& request);

}  // namespace survey
