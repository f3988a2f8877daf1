// Cost of the daily table: one day's block, and a 100-year report to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "dialogue/run_state.hpp"
#include "daily/constants.hpp"
#include "report/daily_table.hpp"
#include "civil/zone_labels.hpp"

namespace {

// 1P/Halley, 1986 return, elements for 1950.0; an Eastern site keeping daylight saving.
dialogue::RunState halleyRun(float days, float channel) {
    dialogue::RunState state;
    state.elements = {"1P/Halley", 1950, 1986, 2, 9.43867, 0.5870992, 0.9672725, 111.84658, 58.14397, 162.23932};
    state.site.longitude = 75;
    state.site.latitude = 40;
    state.site.zoneNumber = 1;
    state.site.dstInSummer = 1;
    state.settings = {1950, channel, "", 1986, 1, 1, days};
    report::DailyContext& ctx = state.daily;
    ctx.degToRad = report::PI32 / 180;
    ctx.twoPi = report::TWO_PI32;
    ctx.longitudeRad = 75 * ctx.degToRad;
    ctx.latitudeRad = 40 * ctx.degToRad;
    ctx.zoneMeridian = 75 * ctx.degToRad;
    ctx.noonOffset = float(double(ctx.longitudeRad) / double(ctx.twoPi) + 0.5);
    ctx.weekdayNames = "Sun      Mon      Tue      Wed      Thu      Fri      Sat      ";
    ctx.zoneLabels = std::string(report::ZONE_LABELS);
    state.monthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return state;
}

void BM_OneDayBlock(benchmark::State& bench) {
    const dialogue::RunState state = halleyRun(1, 4);
    const report::CometSources sources = report::cometSourcesFor(state.elements);
    report::DayWork work;
    float flag = 0;
    report::DailyTrap trap(flag);
    float day = 1;
    for (auto _ : bench) {
        report::computeDayBlock(state, sources, {1986, 3, day}, work, trap);
        benchmark::DoNotOptimize(work.block);
        day = day >= 31 ? 1 : day + 1;
    }
}
BENCHMARK(BM_OneDayBlock);

void BM_HundredYearsToFile(benchmark::State& bench) {
    const auto path = std::filesystem::temp_directory_path() / "cometeph_bench_100y.txt";
    console::useTestConsole("");
    for (auto _ : bench) {
        dialogue::RunState state = halleyRun(36525, 4);
        const report::CometSources sources = report::cometSourcesFor(state.elements);
        console::openChannel(4, path.string(), console::Mode::Write);
        report::runDailyTableWith(state, sources);
        console::takeTestOutput();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_HundredYearsToFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
