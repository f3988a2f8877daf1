// Whole reports from a run request into the text sinks, with a comet and sky
// held fixed: the days, their dates and marks, and each destination's pages.
#include "report/write_report.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../temp_dir.hpp"
#include "console/screen.hpp"
#include "report/table_lines.hpp"
#include "report/text_sinks.hpp"

namespace report {
namespace {

// An Eastern site keeping daylight saving.
RunRequest requestFor(float year, float month, float day, float count) {
    RunRequest r;
    r.site.locationName = "Hilltop";
    r.site.longitudeWestDeg = 75;
    r.site.latitudeDeg = 40;
    r.site.zoneNumber = 1;
    r.site.dstInSummer = 1;
    r.elements = {"Test comet", 1950, 1992, 3, 1.5, 1.0, 0.5, 10, 20, 30, {}, {}, {}};
    r.firstDay = {year, month, day};
    r.dayCount = count;
    return r;
}

// A comet held at one place, rising and setting at fixed times.
daily::CometSources fixedComet(bool solvable = true) {
    daily::CometSources s;
    s.position = [solvable](const civil::Date&) -> std::optional<orbit::CometPlace> {
        if (!solvable) return std::nullopt;
        orbit::CometPlace place;
        place.position = {5, 30.5f, -0.0f, 12};
        place.earthDistance = 1.25f;
        place.sunDistance = 0.5f;
        return place;
    };
    s.altitudeAzimuth = [](const sky::RaDecParts&, float, float, const civil::Date&) {
        return std::optional<sky::HorizonPosition>(sky::HorizonPosition{-12.25f, 95.4f});
    };
    s.riseSet = [](const sky::RaDecParts&, float, float, const civil::Date&, const civil::ZoneOfDay&) {
        return sky::RiseSetTimes{sky::ClockHourMinute{7, 5}, sky::ClockHourMinute{19, 40}};
    };
    s.precess = [](const sky::RaDecParts& p, float, float) { return p; };
    return s;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Writes the report to the screen and returns what the screen showed.
std::string screenRun(const RunRequest& request, const daily::CometSources& sources = fixedComet()) {
    console::useTestConsole("");
    const auto sink = textSinkFor(ReportDestination{}, nullptr, ScreenEcho{});
    EXPECT_TRUE(writeReport(request, *sink, sources));
    return console::takeTestOutput();
}

// The first lines of the day blocks (they start with the six date digits).
std::vector<std::string> blockFirstLines(const std::string& screen) {
    std::vector<std::string> found;
    for (const auto& line : linesOf(screen))
        if (line.size() > 10 && line.compare(0, 3, "   ") == 0 && std::isdigit(static_cast<unsigned char>(line[3])) &&
            line.find('%') != std::string::npos)
            found.push_back(line);
    return found;
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

TEST(WriteReport, DayCountsAndDateTexts) {
    struct Case {
        float year, month, day, count;
        std::vector<std::string> dates;  // the first 13 characters of each block
    };
    const Case cases[] = {
        {1992, 3, 15, 0, {"   920315 Sun"}},
        {1992, 3, 15, 1, {"   920315 Sun"}},
        {1992, 3, 15, -4, {"   920315 Sun"}},
        {2000, 1, 1, 2.5f, {"   000101 Sat", "   000102 Sun", "   000103 Mon"}},
        {1900, 2, 28, 2, {"   000228 Wed", "   000301 Thu"}},
        {2000, 2, 28, 2, {"   000228 Mon", "   000229 Tue"}},
        {1992, 2, 28, 3, {"   920228 Fri", "   920229 Sat", "   920301 Sun"}},
        {1999, 12, 31, 2, {"   991231 Fri", "   000101 Sat"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> blocks = blockFirstLines(screenRun(requestFor(c.year, c.month, c.day, c.count)));
        ASSERT_EQ(blocks.size(), c.dates.size()) << c.year << "-" << c.month << "-" << c.day;
        for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].substr(0, 13), c.dates[i]);
    }
}

TEST(WriteReport, DaylightSavingLabelsAcrossTheSwitch) {
    const std::vector<std::string> blocks = blockFirstLines(screenRun(requestFor(1992, 4, 4, 2)));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(3, 14), "920404 Sat EST");
    EXPECT_EQ(blocks[1].substr(3, 14), "920405 Sun EDT");
}

TEST(WriteReport, ScreenShowsSevenBlocksAPage) {
    const std::string screen = screenRun(requestFor(1992, 3, 1, 15));
    EXPECT_EQ(blockFirstLines(screen).size(), 15u);
    // Before the first page, after block 7 and after block 14.
    EXPECT_EQ(count(screen, "Press any key to continue"), 3u);
    EXPECT_EQ(count(screen, std::string(TABLE_HEADER_1)), 3u);
    // Fourteen days fill two pages exactly: no third page waits for a key.
    EXPECT_EQ(count(screenRun(requestFor(1992, 3, 1, 14)), "Press any key to continue"), 2u);
}

class WriteReportToFiles : public test_files::InTempDir {};

TEST_F(WriteReportToFiles, FileGetsOneHeaderAndTheBlocks) {
    const RunRequest request = requestFor(1992, 6, 1, 30);
    const ReportDestination file{Destination::File, "report.txt"};
    console::useTestConsole("");
    auto output = openDestination(file);
    ASSERT_TRUE(output);
    const auto sink = textSinkFor(file, std::move(*output), ScreenEcho{true});
    EXPECT_TRUE(writeReport(request, *sink, fixedComet()));
    const std::string screen = console::takeTestOutput();

    const std::vector<std::string> lines = linesOf(test_files::fileBytes("report.txt"));
    ASSERT_EQ(lines.size(), 12u + 4u + 30u * 3u);
    EXPECT_EQ(lines[0], "   " + std::string(BANNER));
    EXPECT_EQ(lines[12], "   " + std::string(TABLE_HEADER_1));
    EXPECT_EQ(lines[13], "   " + std::string(TABLE_HEADER_2));
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "");
    for (std::size_t i = 16; i < lines.size(); i += 3) {
        EXPECT_EQ(lines[i].size(), 75u) << lines[i];
        EXPECT_EQ(lines[i + 1].size(), 75u) << lines[i + 1];
        EXPECT_EQ(lines[i + 2], "");
    }
    EXPECT_EQ(count(test_files::fileBytes("report.txt"), "\r\n"), lines.size());  // every line ends with CR LF
    // The header, the progress date on the screen, and no pager.
    EXPECT_NE(screen.find("   Writing to file report.txt..."), std::string::npos);
    EXPECT_NE(screen.find(" 1992  6  30 "), std::string::npos);
    EXPECT_EQ(count(screen, "Press any key"), 0u);
}

// Without the screen echo (a front end of its own) the file holds the same bytes.
TEST_F(WriteReportToFiles, FileBytesDoNotDependOnTheScreenEcho) {
    const RunRequest request = requestFor(1992, 6, 1, 5);
    console::useTestConsole("");
    for (bool echo : {true, false}) {
        const ReportDestination file{Destination::File, echo ? "echoed.txt" : "quiet.txt"};
        auto output = openDestination(file);
        ASSERT_TRUE(output);
        EXPECT_TRUE(writeReport(request, *textSinkFor(file, std::move(*output), ScreenEcho{echo})));
    }
    EXPECT_EQ(test_files::fileBytes("echoed.txt"), test_files::fileBytes("quiet.txt"));
    EXPECT_FALSE(test_files::fileBytes("quiet.txt").empty());
}

TEST(WriteReport, FailedStepsMarkTheNextBlock) {
    // A month of 13 typed as the first day: its length cannot be looked up,
    // which marks both blocks (the twilight moments' month test, then the
    // next-day rule); the year still turns over.
    const std::string screen = screenRun(requestFor(1992, 13, 5, 2));
    std::vector<std::string> lines = linesOf(screen);
    std::vector<std::string> seconds;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find('%') != std::string::npos && lines[i].size() == 75) seconds.push_back(lines[i + 1]);
    ASSERT_EQ(seconds.size(), 2u) << screen;
    EXPECT_EQ(seconds[0].substr(0, 9), "    ERROR");
    EXPECT_EQ(seconds[1].substr(0, 9), "    ERROR");
    EXPECT_NE(screen.find("   921305 Tue"), std::string::npos);
    EXPECT_NE(screen.find("   930106 Wed"), std::string::npos);
    // An ordinary day carries no mark.
    EXPECT_EQ(screenRun(requestFor(1992, 3, 15, 1)).find("ERROR"), std::string::npos);
}

TEST(WriteReport, NoOrbitSolutionPrintsDashesAndTheMark) {
    const std::string screen = screenRun(requestFor(1992, 3, 15, 1), fixedComet(false));
    const std::vector<std::string> blocks = blockFirstLines(screen);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].substr(18, 41), "--h--.-----d--m---.-----.-- ----- -----  ");
    EXPECT_NE(screen.find("    ERROR"), std::string::npos);
}

}  // namespace
}  // namespace report
