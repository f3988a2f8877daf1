#include "chart/chart_file.hpp"

#include "chart/chart_layout.hpp"
#include "chart/chart_render.hpp"
#include "chart_nights.hpp"
#include "chart_picture.hpp"
#include "../temp_dir.hpp"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using chart_test::NightsShape;
using chart_test::syntheticChart;
using chart_test::SHAPES;

using ChartFile = test_files::InTempDir;

std::vector<std::string> folderEntries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
}

using chart_test::Picture;

// What a person looks for: the curves drawn, each inside its plot (its
// colour elsewhere only in the legend), nothing beyond the margins, the
// title inked.
TEST_F(ChartFile, PngShowsTheCurvesInsideTheirPlotsAndNothingBeyondTheMargins) {
    for (const auto& [name, shape] : SHAPES) {
        SCOPED_TRACE(name);
        const chart::ChartData data = syntheticChart(shape);
        ASSERT_TRUE(chart::writeChart(data, "chart.png"));
        Picture png(dir() / "chart.png");
        ASSERT_TRUE(png.ok());
        const chart::ChartLayout c = chart::chartLayout(data);
        EXPECT_EQ(png.width(), int(std::ceil(c.pageWidth * chart::PNG_SCALE)));
        EXPECT_EQ(png.height(), int(std::ceil(c.pageHeight * chart::PNG_SCALE)));

        const chart_test::PageInk ink = chart_test::pageInk(png, c);
        // The synthetic nights lack the -18 degree moments on the first three nights.
        const bool astronomical = shape.nights > 3;
        const bool expected[] = {true, astronomical, astronomical, true, shape.magnitudes, true};
        EXPECT_EQ(ink.outsideMargins, 0);
        EXPECT_GT(ink.titleInk, 200);
        for (std::size_t k = 0; k < ink.series.size(); ++k) {
            const chart_test::SeriesInk& s = ink.series[k];
            SCOPED_TRACE(s.name);
            if (expected[k]) EXPECT_GT(s.inPlot, shape.nights == 1 ? 5 : 100);
            else EXPECT_EQ(s.inPlot, 0);
            EXPECT_EQ(s.astray, 0);
        }
    }
}

TEST_F(ChartFile, SvgIsWellFormedXml) {
    ASSERT_TRUE(chart::writeChart(syntheticChart({60}), "chart.svg"));
    const std::string svg = test_files::fileBytes(dir() / "chart.svg");
    ASSERT_GT(svg.size(), 10000u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    const std::string check =
        "python3 -c \"import sys, xml.etree.ElementTree as E; "
        "r = E.parse('chart.svg').getroot(); sys.exit(0 if r.tag.endswith('svg') and len(r) > 0 else 1)\"";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(ChartFile, PdfIsOnePageTitledWithTheComet) {
    ASSERT_TRUE(chart::writeChart(syntheticChart({365}), "Chart.PDF"));
    const std::string pdf = test_files::fileBytes(dir() / "Chart.PDF");
    ASSERT_GT(pdf.size(), 5000u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    // The document's title, in UTF-16: "NEOWISE".
    EXPECT_NE(pdf.find("004E0045004F0057004900530045"), std::string::npos);
}

// A day whose computation failed may carry NaN or infinite values: they
// leave gaps, never a broken file.
TEST_F(ChartFile, NonFiniteValuesLeaveGaps) {
    chart::ChartData data = syntheticChart({30});
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (int i : {0, 12, 13, 29}) {
        chart::ChartNight& n = data.nights[i];
        n.eveningNauticalAltDeg = nan;
        n.morningAstronomicalAltDeg = inf;
        n.magnitude = nan;
        n.elongationDeg = -inf;
        n.raHours = nan;
        n.decDeg = inf;
        n.moonPhasePercent = nan;
    }
    const chart::ChartLayout c = chart::chartLayout(data);
    EXPECT_TRUE(std::isnan(c.trackX[12]));
    EXPECT_TRUE(c.trackBreakBefore[13] && c.trackBreakBefore[14]);
    EXPECT_FALSE(c.trackBreakBefore[15]);
    for (std::size_t i = 1; i < 29; ++i)
        if (i != 12 && i != 13) {
            EXPECT_TRUE(c.track.plot.contains({c.trackX[i], c.trackY[i], 0, 0})) << i;
        }
    for (const char* name : {"gaps.png", "gaps.svg", "gaps.pdf"}) {
        const console::Status written = chart::writeChart(data, name);
        EXPECT_TRUE(written) << (written ? "" : written.stop().message);
    }
    for (auto& n : data.nights) n.raHours = nan;
    EXPECT_TRUE(chart::writeChart(data, "no-track.png"));
    data.nights.clear();
    EXPECT_TRUE(chart::writeChart(data, "no-nights.png"));
}

TEST(ChartFormat, ComesFromTheExtension) {
    using chart::ChartFormat;
    const struct {
        const char* path;
        std::optional<ChartFormat> format;
    } cases[] = {
        {"a.svg", ChartFormat::SVG}, {"dir/a.PNG", ChartFormat::PNG}, {"/tmp/x.y/a.pdf", ChartFormat::PDF},
        {"a.jpg", std::nullopt},     {"png", std::nullopt},           {"dir.png/a", std::nullopt},
        {"a.svg.txt", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& tc : cases) EXPECT_EQ(chart::chartFormatFor(tc.path), tc.format) << tc.path;
}

TEST_F(ChartFile, FailuresLeaveNoFileAndSayWhy) {
    const chart::ChartData data = syntheticChart({7});
    const auto unknown = chart::writeChart(data, "chart.jpg");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.stop().status, 2);  // a usage error
    EXPECT_NE(unknown.stop().message.find("chart.jpg"), std::string::npos);
    EXPECT_EQ(unknown.stop().message.find('\n'), std::string::npos);

    const auto noFolder = chart::writeChart(data, "missing/chart.png");
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.stop().status, 1);
    EXPECT_NE(noFolder.stop().message.find("missing/chart.png"), std::string::npos);
    EXPECT_NE(noFolder.stop().message.find("No such file or directory"), std::string::npos);

    // The target is a folder: refused, and no temporary file stays behind.
    fs::create_directory("taken.svg");
    const auto folder = chart::writeChart(data, "taken.svg");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.stop().status, 1);
    EXPECT_TRUE(fs::is_directory("taken.svg"));
    EXPECT_TRUE(fs::is_empty("taken.svg"));

    EXPECT_EQ(folderEntries(dir()), std::vector<std::string>{"taken.svg"});
}

TEST_F(ChartFile, AFolderNobodyMayWriteInGivesTheReason) {
    // Not even the superuser creates files in /proc.
    const auto failure = chart::writeChart(syntheticChart({7}), "/proc/cometeph-chart.pdf");
    ASSERT_FALSE(failure);
    EXPECT_EQ(failure.stop().status, 1);
    EXPECT_EQ(failure.stop().message.rfind("Cannot create \"/proc/cometeph-chart.pdf\": ", 0), 0u)
        << failure.stop().message;
    EXPECT_FALSE(fs::exists("/proc/cometeph-chart.pdf"));
}

// Permissions do not bind the superuser, and CI runs as root: there the
// test runs again as an unprivileged user, in a folder of that user's own.
TEST_F(ChartFile, AnUnwritableFolderKeepsTheOldChart) {
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to drop root with";
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups '" + self +
                                    "' --gtest_filter=ChartFile.AnUnwritableFolderKeepsTheOldChart >as-nobody.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string said = test_files::fileBytes("as-nobody.txt");
        EXPECT_EQ(status, 0) << said;
        EXPECT_NE(said.find("[  PASSED  ] 1 test."), std::string::npos) << said;
        EXPECT_EQ(said.find("SKIPPED"), std::string::npos) << said;
        return;
    }
    fs::create_directory("ro");
    test_files::writeBytes("ro/chart.png", "old");
    fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
    const auto failure = chart::writeChart(syntheticChart({7}), "ro/chart.png");
    fs::permissions("ro", fs::perms::owner_all);
    ASSERT_FALSE(failure);
    EXPECT_NE(failure.stop().message.find("Permission denied"), std::string::npos);
    EXPECT_EQ(test_files::fileBytes("ro/chart.png"), "old");
    EXPECT_EQ(folderEntries("ro"), std::vector<std::string>{"chart.png"});
}

TEST_F(ChartFile, AnExistingChartIsReplacedWholeAndReadableByOthers) {
    test_files::writeBytes("chart.png", "an older chart");
    const mode_t mask = ::umask(022);
    const auto failure = chart::writeChart(syntheticChart({7}), "chart.png");
    ::umask(mask);
    ASSERT_TRUE(failure) << failure.stop().message;
    Picture png(dir() / "chart.png");
    EXPECT_TRUE(png.ok());
    EXPECT_EQ(fs::status("chart.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(folderEntries(dir()), std::vector<std::string>{"chart.png"});
}

}  // namespace
