// Whole runs of `cometeph chart`, looked at as a person looks at the page:
// the curves drawn inside their plots, the title, the date ticks, files that
// open, and refusals that say what is wrong and leave no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../chart/chart_picture.hpp"
#include "../chart/neowise_run.hpp"
#include "chart/chart_layout.hpp"
#include "chart/run_chart.hpp"
#include "run_helpers.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::runCommand;
using e2e::ScratchDir;

// NEOWISE from the hilltop, July 2020; the command line of neowiseRequest.
std::vector<std::string> neowiseChart(const std::string& days, const std::string& output,
                                      std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"chart", "--elements", e2e::sourcePath("examples/neowise.txt"),
                                     "--from", "2020-07-01", "--days", days,
                                     "--lat", "45.5", "--lon", "-73.57", "--name", "Hilltop",
                                     "--output", output};
    if (more.empty()) more = {"--zone", "-5", "--dst", "yes"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A word of a PDF's text with the top of its box, as pdftotext finds it.
struct Word {
    std::string text;
    double xMin = 0, xMax = 0, yMin = 0;
};

std::vector<Word> pdfWords(const std::string& pdf) {
    if (e2e::capture("command -v pdftotext").empty()) {
        ADD_FAILURE() << "pdftotext is missing: install poppler-utils (make test does)";
        return {};
    }
    const std::string text = e2e::capture("pdftotext -bbox " + e2e::shellQuote(pdf) + " -");
    std::vector<Word> words;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[4], std::stod((*it)[1]), std::stod((*it)[3]), std::stod((*it)[2])});
    return words;
}

std::string lineAt(const std::vector<Word>& words, double yMin) {
    std::string line;
    for (const Word& w : words)
        if (w.yMin == yMin) line += (line.empty() ? "" : " ") + w.text;
    return line;
}

TEST(ChartRuns, NeowisePngHasEveryCurveInsideItsPlot) {
    ScratchDir dir;
    const auto run = runCommand(dir.path(), neowiseChart("31", "neowise.png", {"--zone", "-5", "--dst", "yes",
                                                                               "--magnitude", "6.0,4.0"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"neowise.png"});

    chart_test::Picture png(dir.file("neowise.png"));
    ASSERT_TRUE(png.ok());
    // Where the plots are: the layout of the same nights.
    report::RunRequest request = chart_test::neowiseRequest(1, 31);
    request.elements.absoluteMagnitude = 6.0;
    request.elements.slopeParameter = 4.0;
    const chart::ChartLayout layout = chart::chartLayout(chart_test::chartDataOf(request));
    EXPECT_EQ(png.width(), int(std::ceil(layout.pageWidth * chart::PNG_SCALE)));
    const chart_test::PageInk ink = chart_test::pageInk(png, layout);
    EXPECT_EQ(ink.outsideMargins, 0);
    EXPECT_GT(ink.titleInk, 200);
    for (const auto& s : ink.series) {
        SCOPED_TRACE(s.name);
        EXPECT_GT(s.inPlot, 100);
        EXPECT_EQ(s.astray, 0);
    }
}

TEST(ChartRuns, NeowisePdfNamesTheCometSiteAndZoneWithEvenDateTicks) {
    ScratchDir dir;
    const auto run = runCommand(dir.path(), neowiseChart("31", "neowise.pdf", {"--tz", "America/Toronto"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Word> words = pdfWords(dir.file("neowise.pdf"));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(lineAt(words, words[0].yMin), "C/2020 F3 NEOWISE");
    std::map<double, int> isoDatesByRow;
    std::string site, zone;
    for (const Word& w : words) {
        if (w.text == "Site:") site = lineAt(words, w.yMin);
        if (w.text == "Time") zone = lineAt(words, w.yMin);
        if (std::regex_match(w.text, std::regex(R"(\d{4}-\d\d-\d\d)"))) ++isoDatesByRow[w.yMin];
    }
    EXPECT_EQ(site, "Site: Hilltop, 45.50\xC2\xB0 N, 73.57\xC2\xB0 W");
    EXPECT_EQ(zone, "Time zone: America/Toronto; 2020-07-01 to 2020-07-31 (31 nights)");
    // Both date axes: a tick every five nights from the first, none crowding another.
    int axes = 0;
    for (const auto& [y, count] : isoDatesByRow) {
        if (count < 3) continue;  // the subtitle's two dates, the track's single labels
        ++axes;
        std::vector<Word> ticks;
        for (const Word& w : words) {
            if (w.yMin == y) ticks.push_back(w);
        }
        ASSERT_EQ(ticks.size(), 7u);
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "2020-07-%02zu", 1 + 5 * k);
            EXPECT_EQ(ticks[k].text, expected);
            if (k > 0) {
                EXPECT_GT(ticks[k].xMin, ticks[k - 1].xMax + 4);
            }
        }
    }
    EXPECT_EQ(axes, 2);
}

TEST(ChartRuns, SvgIsWellFormedAndPdfIsAWholeDocument) {
    ScratchDir dir;
    ASSERT_EQ(runCommand(dir.path(), neowiseChart("60", "chart.svg")).status, 0);
    ASSERT_EQ(runCommand(dir.path(), neowiseChart("60", "chart.pdf")).status, 0);
    EXPECT_GT(dir.read("chart.svg").size(), 10000u);
    const std::string check = "cd " + e2e::shellQuote(dir.path()) +
                              " && python3 -c \"import sys, xml.etree.ElementTree as E; "
                              "r = E.parse('chart.svg').getroot(); sys.exit(0 if r.tag.endswith('svg') and len(r) > 0 "
                              "else 1)\"";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string pdf = dir.read("chart.pdf");
    ASSERT_GT(pdf.size(), 5000u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
}

// One night, and elements without H and k: every panel still drawn whole.
TEST(ChartRuns, OneNightWithoutMagnitudesHasNoBrokenPanel) {
    ScratchDir dir;
    ASSERT_EQ(runCommand(dir.path(), neowiseChart("1", "one.png")).status, 0);
    ASSERT_EQ(runCommand(dir.path(), neowiseChart("1", "one.pdf")).status, 0);
    chart_test::Picture png(dir.file("one.png"));
    ASSERT_TRUE(png.ok());
    const chart::ChartLayout layout = chart::chartLayout(chart_test::chartDataOf(chart_test::neowiseRequest(1, 1)));
    const chart_test::PageInk ink = chart_test::pageInk(png, layout);
    EXPECT_EQ(ink.outsideMargins, 0);
    for (const auto& s : ink.series) {
        SCOPED_TRACE(s.name);
        if (std::string(s.name) == "magnitude") EXPECT_EQ(s.inPlot, 0);
        else EXPECT_GT(s.inPlot, 5);  // one night: a dot each
        EXPECT_EQ(s.astray, 0);
    }
    std::string text;
    for (const Word& w : pdfWords(dir.file("one.pdf"))) text += w.text + " ";
    EXPECT_NE(text.find("no magnitude parameters"), std::string::npos);
    EXPECT_NE(text.find("2020-07-01 (1 night)"), std::string::npos);
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says;  // part of the one line on standard error
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ChartRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ChartRefusals, OneLineAndNoFile) {
    const Refusal& r = GetParam();
    ScratchDir dir;
    fs::create_directory(dir.file("taken.png"));
    dir.write("old.png", "an older chart");
    const auto run = runCommand(dir.path(), r.args);
    EXPECT_EQ(run.status, r.status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("cometeph: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"old.png", "taken.png"}));
    EXPECT_TRUE(fs::is_empty(dir.file("taken.png")));
    EXPECT_EQ(dir.read("old.png"), "an older chart");
}

std::vector<std::string> with(std::vector<std::string> args, const std::string& option, const std::string& value) {
    const auto at = std::find(args.begin(), args.end(), option);
    if (at != args.end()) *(at + 1) = value;
    return args;
}

std::vector<std::string> without(std::vector<std::string> args, const std::string& option) {
    const auto at = std::find(args.begin(), args.end(), option);
    if (at != args.end()) args.erase(at, at + 2);
    return args;
}

const std::vector<std::string> GOOD = neowiseChart("7", "old.png");

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartRefusals,
    ::testing::Values(Refusal{"no_output", without(GOOD, "--output"), 2, "--output"},
                      Refusal{"unknown_extension", with(GOOD, "--output", "chart.jpg"), 2, "--output"},
                      Refusal{"no_extension", with(GOOD, "--output", "chart"), 2, ".svg, .png or .pdf"},
                      Refusal{"impossible_date", with(GOOD, "--from", "2021-02-30"), 2, "--from"},
                      Refusal{"no_days", with(GOOD, "--days", "0"), 2, "--days"},
                      Refusal{"missing_folder", with(GOOD, "--output", "missing/chart.png"), 1,
                              "No such file or directory"},
                      Refusal{"a_folder_in_the_way", with(GOOD, "--output", "taken.png"), 1, "taken.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartRuns, HelpGivesUnitsDefaultsAndTwoExamples) {
    ScratchDir dir;
    const auto run = runCommand(dir.path(), {"chart", "--help"});
    ASSERT_EQ(run.status, 0);
    for (const char* part : {"YYYY-MM-DD", "default: 2000", "default: 1", "decimal degrees", "EAST positive",
                             ".svg, .png", ".pdf", "H,K", "Examples:"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    std::size_t examples = 0;
    for (auto at = run.out.find("cometeph chart --elements"); at != std::string::npos;
         at = run.out.find("cometeph chart --elements", at + 1))
        ++examples;
    EXPECT_EQ(examples, 2u);
}

}  // namespace

// 2I/Borisov's crossings are found January 2020 first, July 2019 second:
// the text report's header keeps that order (the reviewed Paris report),
// the JSON and the chart give them by date.  Hand check: the node is at
// 308.15 degrees, so the Earth is in the plane when the Sun stands at 128.15
// degrees (the end of July) and at 308.15 (the end of January).
TEST(ChartRuns, PlaneCrossingsAreInDateOrderOutsideTheTextHeader) {
    const auto fileText = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ScratchDir dir;
    dir.write("borisov.txt", fileText(e2e::sourcePath("examples/borisov.txt")));
    const std::vector<std::string> common = {"--elements", "borisov.txt", "--from", "2019-11-28", "--lat", "48.85",
                                             "--lon", "2.35", "--tz", "Europe/Paris"};
    auto args = common;
    args.insert(args.begin(), "report");
    args.insert(args.end(), {"--format", "json"});
    const auto json = runCommand(dir.path(), args);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\n\"plane_crossings_ut\": [\"2019-07-31T22:17Z\",\"2020-01-28T21:34Z\"],\n"),
              std::string::npos)
        << json.out.substr(0, 600);
    const std::string reviewed = fileText(e2e::sourcePath("tests/e2e/expected/borisov_paris.txt"));
    EXPECT_LT(reviewed.find("2020  1 28.899 UT"), reviewed.find("2019  7 31.929 UT"));

    args = common;
    args.insert(args.begin(), "chart");
    args.insert(args.end(), {"--output", "borisov.pdf"});
    ASSERT_EQ(runCommand(dir.path(), args).status, 0);
    const std::vector<Word> words = pdfWords(dir.file("borisov.pdf"));
    std::string crossings;
    for (const Word& w : words)
        if (w.text == "Orbital") crossings = lineAt(words, w.yMin);
    EXPECT_EQ(crossings, "Orbital plane crossings (UT): 2019-07-31 22:17, 2020-01-28 21:34");
}
