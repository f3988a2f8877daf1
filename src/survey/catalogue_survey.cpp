#include "survey/catalogue_survey.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace survey {

namespace {

// Whether a night's sighting stands before the one kept as the brightest.
bool brighterNight(const NightSighting& a, const NightSighting& b) {
    if (a.magnitude && b.magnitude) return *a.magnitude < *b.magnitude;
    if (a.magnitude != b.magnitude) return bool(a.magnitude);
    return a.altitudeDeg > b.altitudeDeg;
}

bool listedBefore(const CometSurvey& a, const CometSurvey& b) {
    const auto& ma = a.best.magnitude;
    const auto& mb = b.best.magnitude;
    if (ma && mb && *ma != *mb) return *ma < *mb;
    if (bool(ma) != bool(mb)) return bool(ma);
    if (a.designation != b.designation) return a.designation < b.designation;
    return a.catalogueIndex < b.catalogueIndex;
}

}  // namespace

std::optional<CometSurvey> surveyComet(const elements::CatalogueComet& comet, const SurveyRequest& request) {
    const orbit::CometElements elements = elementsForPosition(comet.entry.elements);
    std::optional<CometSurvey> summary;
    const double firstJd = julianDayAt0h(request.firstNight);
    for (int n = 0; n < request.nights; ++n) {
        const CivilDate night = n == 0 ? request.firstNight : dateOfJulianDay(firstJd + n);
        const auto window = darkWindow(night, request.site, request.limits.sunAltitudeDeg);
        if (!window) continue;
        const auto seen = surveyNight(elements, night, *window, request.site, request.limits);
        if (!seen) continue;
        if (!summary) {
            summary = CometSurvey{};
            summary->designation = comet.entry.designation;
            summary->name = comet.entry.elements.cometName;
            summary->firstNight = night;
            summary->best = *seen;
        } else if (brighterNight(*seen, summary->best)) {
            summary->best = *seen;
        }
        summary->lastNight = night;
        ++summary->nightsSeen;
    }
    return summary;
}

std::vector<CometSurvey> surveyCatalogue(const std::vector<elements::CatalogueComet>& comets,
                                         const SurveyRequest& request) {
    // Each comet's summary has its own slot, written by the one thread that
    // took the comet from the shared counter.
    std::vector<std::optional<CometSurvey>> slots(comets.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < comets.size(); i = next++) {
            slots[i] = surveyComet(comets[i], request);
            if (slots[i]) slots[i]->catalogueIndex = i;
        }
    };
    unsigned threads = request.threads != 0 ? request.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<std::size_t>(threads, std::max<std::size_t>(1, comets.size())));
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }  // the pool joins here

    std::vector<CometSurvey> listed;
    for (auto& slot : slots) {
        if (slot) listed.push_back(std::move(*slot));
    }
    std::sort(listed.begin(), listed.end(), listedBefore);
    return listed;
}

}  // namespace survey
