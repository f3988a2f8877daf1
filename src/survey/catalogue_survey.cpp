#include "survey/catalogue_survey.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace survey {

namespace {

// Nights whose dark windows are worked out together, once for all comets:
// the memory of a run stays the same however many nights it has.
constexpr int NIGHT_BLOCK = 32;

// Whether a night's best stands before the one kept as the brightest.
bool brighterNight(const NightBest& a, const NightBest& b) {
    if (a.magnitude && b.magnitude) return *a.magnitude < *b.magnitude;
    if (bool(a.magnitude) != bool(b.magnitude)) return bool(a.magnitude);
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

// One comet's running summary over the nights done so far.
struct Progress {
    SurveyComet comet;
    NightHint hint;
    std::optional<NightBest> brightest;
    CivilDate firstNight, lastNight;
    int nightsSeen = 0;
};

struct NightWindow {
    CivilDate night;
    std::optional<DarkWindow> window;
};

void advance(Progress& p, const NightWindow& n, const SurveyRequest& request) {
    if (!n.window) return;
    const auto seen = surveyNight(p.comet, n.night, *n.window, request.site, request.limits, p.hint);
    if (!seen) return;
    if (p.nightsSeen == 0) p.firstNight = n.night;
    if (!p.brightest || brighterNight(*seen, *p.brightest)) p.brightest = *seen;
    p.lastNight = n.night;
    ++p.nightsSeen;
}

// The summary as listed; the brightest night's look (elongation,
// constellation, Moon) is worked out only now, once for the comet.
std::optional<CometSurvey> summaryOf(const elements::CatalogueComet& comet, const Progress& p, std::size_t index) {
    if (!p.brightest) return std::nullopt;
    const auto sighting = sightingOf(p.comet, *p.brightest);
    if (!sighting) return std::nullopt;
    CometSurvey summary;
    summary.catalogueIndex = index;
    summary.designation = comet.entry.designation;
    summary.name = comet.entry.elements.cometName;
    summary.firstNight = p.firstNight;
    summary.lastNight = p.lastNight;
    summary.nightsSeen = p.nightsSeen;
    summary.best = *sighting;
    return summary;
}

std::vector<NightWindow> windowsOf(const SurveyRequest& request, int from, int count) {
    const double firstJd = julianDayAt0h(request.firstNight);
    std::vector<NightWindow> windows;
    for (int n = from; n < from + count && n < request.nights; ++n) {
        const CivilDate night = n == 0 ? request.firstNight : dateOfJulianDay(firstJd + n);
        windows.push_back({night, darkWindow(night, request.site, request.limits.sunAltitudeDeg)});
    }
    return windows;
}

// work(i) for every i below count, spread over the threads: each takes the
// next index from a shared counter.
template <typename Work>
void forEachIndex(std::size_t count, unsigned threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    threads = unsigned(std::min<std::size_t>(threads, std::max<std::size_t>(1, count)));
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
}  // the pool joins here

}  // namespace

std::optional<CometSurvey> surveyComet(const elements::CatalogueComet& comet, const SurveyRequest& request) {
    Progress p{surveyCometOf(comet.entry.elements), {}, {}, {}, {}, 0};
    for (int from = 0; from < request.nights; from += NIGHT_BLOCK) {
        for (const NightWindow& n : windowsOf(request, from, NIGHT_BLOCK)) advance(p, n, request);
    }
    return summaryOf(comet, p, 0);
}

std::vector<CometSurvey> surveyCatalogue(const std::vector<elements::CatalogueComet>& comets,
                                         const SurveyRequest& request) {
    const unsigned threads =
        request.threads != 0 ? request.threads : std::max(1u, std::thread::hardware_concurrency());
    // Each comet's progress has its own slot, written only by the thread that
    // took the comet from the shared counter.
    std::vector<Progress> progress(comets.size());
    forEachIndex(comets.size(), threads, [&](std::size_t i) { progress[i].comet = surveyCometOf(comets[i].entry.elements); });
    for (int from = 0; from < request.nights; from += NIGHT_BLOCK) {
        const std::vector<NightWindow> windows = windowsOf(request, from, NIGHT_BLOCK);
        forEachIndex(comets.size(), threads, [&](std::size_t i) {
            for (const NightWindow& n : windows) advance(progress[i], n, request);
        });
    }
    std::vector<std::optional<CometSurvey>> slots(comets.size());
    forEachIndex(comets.size(), threads, [&](std::size_t i) { slots[i] = summaryOf(comets[i], progress[i], i); });

    std::vector<CometSurvey> listed;
    for (auto& slot : slots) {
        if (slot) listed.push_back(std::move(*slot));
    }
    std::sort(listed.begin(), listed.end(), listedBefore);
    return listed;
}

}  // namespace survey
