// Reading a catalogue of a thousand comets, as large as the Minor Planet
// Center's full file: from memory, and from a file on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "elements/catalogue.hpp"
#include "elements/comet_match.hpp"

namespace {

constexpr int COMETS = 1000;

// The excerpt's lines over and over, each numbered anew in columns 1-4 so
// that every line is a comet of its own; CR LF line ends as the real file
// may have.
std::string thousandComets() {
    std::ifstream in(COMETEPH_SOURCE_DIR "/tests/elements/CometEls-excerpt.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string text;
    for (int k = 0; k < COMETS && !lines.empty(); ++k) {
        std::string line = lines[std::size_t(k) % lines.size()];
        char number[8];
        std::snprintf(number, sizeof number, "%04d", k + 1);
        line.replace(0, 12, std::string(number) + "P       ");
        text += line + "\r\n";
    }
    return text;
}

void BM_ReadThousandFromMemory(benchmark::State& bench) {
    const std::string text = thousandComets();
    for (auto _ : bench) {
        std::istringstream in(text);
        const elements::Catalogue c = elements::readCatalogue(in);
        if (c.comets.size() != COMETS) bench.SkipWithError("not a thousand comets");
        benchmark::DoNotOptimize(c.comets.data());
    }
    bench.SetBytesProcessed(std::int64_t(bench.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReadThousandFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReadThousandFromFile(benchmark::State& bench) {
    const auto path = std::filesystem::temp_directory_path() / "cometeph_bench_catalogue.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << thousandComets();
    }
    for (auto _ : bench) {
        const auto c = elements::readCatalogueFile(path.string());
        if (!c || c->comets.size() != COMETS) bench.SkipWithError("not a thousand comets");
        benchmark::DoNotOptimize(c->comets.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadThousandFromFile)->Unit(benchmark::kMillisecond);

void BM_MatchNameWord(benchmark::State& bench) {
    std::istringstream in(thousandComets());
    const elements::Catalogue c = elements::readCatalogue(in);
    for (auto _ : bench) benchmark::DoNotOptimize(elements::matchComets(c.comets, "schwassmann"));
}
BENCHMARK(BM_MatchNameWord)->Unit(benchmark::kMicrosecond);

}  // namespace
