#include "survey/catalogue_survey.hpp"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <exception>
#include <mutex>
#include <system_error>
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
    int nightsUnplaced = 0;
    CivilDate firstUnplaced, lastUnplaced;
};

struct NightWindow {
    CivilDate night;
    std::optional<DarkWindow> window;
};

void advance(Progress& p, const NightWindow& n, const SurveyRequest& request) {
    if (!n.window) return;
    const auto seen = surveyNight(p.comet, n.night, *n.window, request.site, request.limits, p.hint);
    if (p.hint.unplaced) {
        if (p.nightsUnplaced == 0) p.firstUnplaced = n.night;
        p.lastUnplaced = n.night;
        ++p.nightsUnplaced;
    }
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

// The nights of the block from `from` on, into storage reserved for a whole
// block, so that it takes no allocation.
void fillWindows(std::vector<NightWindow>& windows, const SurveyRequest& request, int from) {
    const double firstJd = julianDayAt0h(request.firstNight);
    windows.clear();
    for (int n = from; n < from + NIGHT_BLOCK && n < request.nights; ++n) {
        const CivilDate night = n == 0 ? request.firstNight : dateOfJulianDay(firstJd + n);
        windows.push_back({night, darkWindow(night, request.site, request.limits.sunAltitudeDeg)});
    }
}

}  // namespace

std::optional<CometSurvey> surveyComet(const elements::CatalogueComet& comet, const SurveyRequest& request) {
    Progress p{surveyCometOf(comet.entry.elements), {}, {}, {}, {}, 0};
    std::vector<NightWindow> windows;
    windows.reserve(NIGHT_BLOCK);
    for (int from = 0; from < request.nights; from += NIGHT_BLOCK) {
        fillWindows(windows, request, from);
        for (const NightWindow& n : windows) advance(p, n, request);
    }
    return summaryOf(comet, p, 0);
}

std::vector<CometSurvey> surveyCatalogue(const std::vector<elements::CatalogueComet>& comets,
                                         const SurveyRequest& request, std::vector<UnplacedComet>* unplaced) {
    const std::size_t count = comets.size();
    if (count == 0) return {};
    unsigned threads = request.threads != 0 ? request.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<std::size_t>(threads, count));

    // Each comet's progress and summary have their own slots, written only by
    // the thread that took the comet from the shared counter.  The threads
    // go through the nights a block at a time; the last one to finish a
    // block works out the next block's dark windows for all of them.
    std::vector<Progress> progress(count);
    std::vector<std::optional<CometSurvey>> slots(count);
    std::vector<NightWindow> windows;
    windows.reserve(NIGHT_BLOCK);
    int from = 0;
    fillWindows(windows, request, from);
    std::atomic<std::size_t> next{0}, nextSummary{0};
    const auto nextBlock = [&]() noexcept {
        from += NIGHT_BLOCK;
        fillWindows(windows, request, from);
        next = 0;
    };
    // A comet's work that fails (memory that ran out) stops the others'
    // work, never their turns at the barrier; the failure is passed on once
    // every thread is done.
    std::exception_ptr failure;
    std::mutex failureLock;
    std::atomic<bool> failed{false};
    const auto guarded = [&](const auto& step) {
        if (failed.load(std::memory_order_relaxed)) return;
        try {
            step();
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            failed = true;
        }
    };
    // The barrier counts the threads there are, so it is made once they
    // are: the system may give fewer than asked for (a limit on processes,
    // no room for another stack), and those there are do all the work.
    std::optional<std::barrier<decltype(nextBlock)>> blockDone;
    std::atomic<bool> started{false};
    const auto run = [&] {
        started.wait(false);
        if (!blockDone) return;
        while (from < request.nights) {
            for (std::size_t i = next++; i < count; i = next++) {
                guarded([&] {
                    if (from == 0) progress[i].comet = surveyCometOf(comets[i].entry.elements);
                    for (const NightWindow& n : windows) advance(progress[i], n, request);
                });
            }
            blockDone->arrive_and_wait();
        }
        for (std::size_t i = nextSummary++; i < count; i = nextSummary++)
            guarded([&] { slots[i] = summaryOf(comets[i], progress[i], i); });
    };
    {
        std::vector<std::jthread> pool;
        try {
            pool.reserve(threads - 1);
            for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
        } catch (const std::system_error&) {
            // No more threads: go on with those made.
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            try {
                blockDone.emplace(std::ptrdiff_t(pool.size() + 1), nextBlock);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        started = true;
        started.notify_all();
        run();
    }  // the pool joins here
    if (failure) std::rethrow_exception(failure);

    if (unplaced) {
        for (std::size_t i = 0; i < count; ++i) {
            const Progress& p = progress[i];
            if (p.nightsUnplaced > 0)
                unplaced->push_back(
                    {i, comets[i].entry.designation, comets[i].entry.elements.cometName, p.nightsUnplaced,
                     p.firstUnplaced, p.lastUnplaced});
        }
    }
    std::vector<CometSurvey> listed;
    for (auto& slot : slots) {
        if (slot) listed.push_back(std::move(*slot));
    }
    sortListing(listed);
    return listed;
}

void sortListing(std::vector<CometSurvey>& listed) { std::sort(listed.begin(), listed.end(), listedBefore); }

}  // namespace survey
