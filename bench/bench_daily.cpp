// Cost of the daily table: one day's record, and a 100-year report to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "console/screen.hpp"
#include "daily/day_series.hpp"
#include "report/report_setup.hpp"
#include "report/text_sinks.hpp"
#include "report/write_report.hpp"

namespace {

// 1P/Halley, 1986 return, elements for 1950.0; an Eastern site keeping daylight saving.
report::RunRequest halleyRun(float days) {
    report::RunRequest request;
    request.elements = {"1P/Halley", 1950, 1986, 2, 9.43867, 0.5870992, 0.9672725, 111.84658, 58.14397, 162.23932, {}, {}};
    request.site.locationName = "Bench";
    request.site.longitudeWestDeg = 75;
    request.site.latitudeDeg = 40;
    request.site.zoneNumber = 1;
    request.site.dstInSummer = 1;
    request.outputEquinox = 1950;
    request.firstDay = {1986, 1, 1};
    request.dayCount = days;
    return request;
}

void BM_OneDayBlock(benchmark::State& bench) {
    const daily::DailySetup setup = report::dailySetupOf(halleyRun(1));
    const daily::CometSources sources = daily::cometSourcesFor(setup.elements);
    daily::DayWork work;
    work.monthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    float flag = 0;
    daily::DailyTrap trap(flag);
    double day = 1;
    for (auto _ : bench) {
        daily::computeDay(setup, sources, {1986, 3, day}, work, trap);
        benchmark::DoNotOptimize(work.record);
        day = day >= 31 ? 1 : day + 1;
    }
}
BENCHMARK(BM_OneDayBlock);

void BM_HundredYearsToFile(benchmark::State& bench) {
    const auto path = std::filesystem::temp_directory_path() / "cometeph_bench_100y.txt";
    console::useTestConsole("");
    for (auto _ : bench) {
        const report::RunRequest request = halleyRun(36525);
        const report::ReportDestination file{report::Destination::File, path.string()};
        auto output = report::openDestination(file);
        if (!output) {
            bench.SkipWithError("cannot create the report file");
            break;
        }
        const auto sink = report::textSinkFor(file, std::move(*output), report::ScreenEcho{true});
        benchmark::DoNotOptimize(report::writeReport(request, *sink));
        console::takeTestOutput();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_HundredYearsToFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
