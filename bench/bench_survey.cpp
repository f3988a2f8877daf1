// The survey of a thousand-comet catalogue for 30 nights at one site: on one
// thread and on every core, and one comet-night on its own; by the classic
// method and by the precise one, on two-body and on perturbed orbits, and
// years past the elements' epoch.
#include <benchmark/benchmark.h>

#include <thread>

#include "elements/catalogue.hpp"
#include "survey/catalogue_survey.hpp"

namespace {

// bench/make_catalogue.py: the excerpt's real lines forty times over, each
// copy with its own designation, perihelion and node.
const elements::Catalogue& thousandComets() {
    static const elements::Catalogue catalogue =
        elements::readCatalogueFile(COMETEPH_SOURCE_DIR "/bench/data/CometEls-1000.txt").value();
    return catalogue;
}

survey::SurveyRequest montrealInJanuary(unsigned threads) {
    survey::SurveyRequest request;
    request.site = {45.5f, 73.57f};
    request.firstNight = {2026, 1, 15};
    request.nights = 30;
    request.threads = threads;
    return request;
}

void timedSurvey(benchmark::State& bench, const survey::SurveyRequest& request) {
    const auto& comets = thousandComets().comets;
    std::size_t listed = 0;
    for (auto _ : bench) {
        const auto list = survey::surveyCatalogue(comets, request);
        listed = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    bench.counters["comets_listed"] = double(listed);
    bench.counters["comet_nights_per_s"] =
        benchmark::Counter(double(comets.size()) * request.nights, benchmark::Counter::kIsIterationInvariantRate);
}

void surveyOn(benchmark::State& bench, unsigned threads) { timedSurvey(bench, montrealInJanuary(threads)); }
void BM_SurveyThousandCometsThirtyNightsOneThread(benchmark::State& bench) { surveyOn(bench, 1); }
void BM_SurveyThousandCometsThirtyNightsAllCores(benchmark::State& bench) { surveyOn(bench, 0); }

// The precise method: the site on the ellipsoid, the orbit asked for; the
// first night `yearsAhead` years after 2026 January 15 (the catalogue's
// epoch of osculation is 2026 January 3).
void preciseSurveyOn(benchmark::State& bench, unsigned threads, precise::OrbitModel orbit, int yearsAhead = 0) {
    survey::SurveyRequest request = montrealInJanuary(threads);
    request.firstNight.year += yearsAhead;
    request.precise = survey::PreciseSurvey{{45.5, -73.57, 0}, orbit};
    timedSurvey(bench, request);
}
constexpr auto TWO_BODY = precise::OrbitModel::TwoBody;
constexpr auto PERTURBED = precise::OrbitModel::Perturbed;
void BM_PreciseSurveyThousandCometsThirtyNightsOneThread(benchmark::State& b) { preciseSurveyOn(b, 1, TWO_BODY); }
void BM_PreciseSurveyThousandCometsThirtyNightsAllCores(benchmark::State& b) { preciseSurveyOn(b, 0, TWO_BODY); }
void BM_PerturbedSurveyThousandCometsThirtyNightsOneThread(benchmark::State& b) { preciseSurveyOn(b, 1, PERTURBED); }
void BM_PerturbedSurveyThousandCometsThirtyNightsAllCores(benchmark::State& b) { preciseSurveyOn(b, 0, PERTURBED); }
void BM_PerturbedSurveyFourYearsAheadAllCores(benchmark::State& b) { preciseSurveyOn(b, 0, PERTURBED, 4); }

// One comet on one night: the dark window and the culmination search.
void BM_SurveyOneCometNight(benchmark::State& bench) {
    const auto& comet = thousandComets().comets.front();
    const survey::SurveyComet e = survey::surveyCometOf(comet.entry.elements);
    const survey::SurveyRequest request = montrealInJanuary(1);
    const survey::SurveySite site = request.site;
    survey::SurveyLimits everything;
    everything.minAltitudeDeg = -90;
    for (auto _ : bench) {
        survey::NightHint hint;  // a first night: nothing foreseen
        const auto window = survey::darkWindow(request.firstNight, site, -12);
        benchmark::DoNotOptimize(survey::surveyNight(e, request.firstNight, *window, site, everything, hint));
    }
}

}  // namespace

BENCHMARK(BM_SurveyThousandCometsThirtyNightsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurveyThousandCometsThirtyNightsAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurveyOneCometNight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreciseSurveyThousandCometsThirtyNightsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreciseSurveyThousandCometsThirtyNightsAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerturbedSurveyThousandCometsThirtyNightsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerturbedSurveyThousandCometsThirtyNightsAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerturbedSurveyFourYearsAheadAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
