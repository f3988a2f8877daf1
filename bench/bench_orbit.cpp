// The comet's heliocentric path: one comet day by day for ten years from its
// epoch under the planets' pull, a thousand comets a year from their epoch
// on one thread and on every core, 30 nights of the whole catalogue, and a
// two-body place on its own.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "elements/catalogue.hpp"
#include "precise/comet_orbit.hpp"
#include "precise/planet_ephemeris.hpp"

namespace {

// bench/make_catalogue.py: the excerpt's real lines forty times over, each
// copy with its own designation, perihelion and node.
const std::vector<precise::OrbitElements>& thousandComets() {
    static const std::vector<precise::OrbitElements> comets = [] {
        std::vector<precise::OrbitElements> out;
        const auto catalogue = elements::readCatalogueFile(COMETEPH_SOURCE_DIR "/bench/data/CometEls-1000.txt");
        for (const auto& comet : catalogue.value().comets)
            if (const auto e = precise::orbitElementsOf(comet.entry.elements)) out.push_back(*e);
        return out;
    }();
    return comets;
}

const precise::OrbitElements& encke() {
    // 2P/Encke, the first copy of the catalogue's 2P line
    static const precise::OrbitElements e = [] {
        for (const auto& c : thousandComets())
            if (c.eccentricity == 0.847233) return c;
        return thousandComets().front();
    }();
    return e;
}

void BM_TwoBodyPlace(benchmark::State& bench) {
    const auto orbit = precise::CometOrbit::twoBody(encke());
    double jd = 2461043.5;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(orbit.heliocentricAt(jd));
        jd += 1.37;
    }
}
BENCHMARK(BM_TwoBodyPlace);

// A ten-year daily report: the planets and the path from nothing.
void BM_PerturbedOneCometTenYearsDaily(benchmark::State& bench) {
    for (auto _ : bench) {
        auto orbit = precise::CometOrbit::perturbed(encke(), precise::PlanetEphemeris::make());
        for (int day = 0; day < 3653; ++day) benchmark::DoNotOptimize(orbit->heliocentricAt(*encke().epochTtJd + day));
    }
    bench.counters["days_per_s"] = benchmark::Counter(3653.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PerturbedOneCometTenYearsDaily)->Unit(benchmark::kMillisecond);

// Every comet a year on from its epoch, the planets shared; on `threads`.
void thousandCometsOneYear(benchmark::State& bench, unsigned threads) {
    const auto& comets = thousandComets();
    for (auto _ : bench) {
        const auto planets = precise::PlanetEphemeris::make();
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < threads; ++w) {
            workers.emplace_back([&, w] {
                for (std::size_t i = w; i < comets.size(); i += threads) {
                    const auto orbit = precise::CometOrbit::perturbed(comets[i], planets);
                    if (orbit) benchmark::DoNotOptimize(orbit->heliocentricAt(*comets[i].epochTtJd + 365.25));
                }
            });
        }
        for (auto& w : workers) w.join();
    }
    bench.counters["comets"] = double(comets.size());
}
void BM_PerturbedThousandCometsOneYear(benchmark::State& bench) { thousandCometsOneYear(bench, 1); }
void BM_PerturbedThousandCometsOneYearAllCores(benchmark::State& bench) {
    thousandCometsOneYear(bench, std::max(1u, std::thread::hardware_concurrency()));
}
BENCHMARK(BM_PerturbedThousandCometsOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerturbedThousandCometsOneYearAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The survey's share: 30 nights of 2027 for every comet, three places a
// night (the instant and two light-time iterations), on one thread.
void BM_PerturbedThousandCometsThirtyNights(benchmark::State& bench) {
    const auto& comets = thousandComets();
    for (auto _ : bench) {
        const auto planets = precise::PlanetEphemeris::make();
        for (const auto& c : comets) {
            auto orbit = precise::CometOrbit::perturbed(c, planets);
            if (!orbit) continue;
            for (int night = 0; night < 30; ++night) {
                const double jd = 2461465.5 + night;  // 2027 Mar 3 on
                for (const double lightTime : {0.0, 0.011, 0.0112}) benchmark::DoNotOptimize(orbit->heliocentricAt(jd - lightTime));
            }
        }
    }
    bench.counters["comet_nights_per_s"] =
        benchmark::Counter(double(comets.size()) * 30.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PerturbedThousandCometsThirtyNights)->Unit(benchmark::kMillisecond);

}  // namespace
