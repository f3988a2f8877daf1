#include "report/daily_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "report/block_lines.hpp"
#include "daily/constants.hpp"

namespace report {
namespace {

// The run state as the report set-up leaves it, for an Eastern site.
dialogue::RunState stateFor(float year, float month, float day, float count, float channel) {
    dialogue::RunState state;
    state.site.longitude = 75;
    state.site.latitude = 40;
    state.site.zoneNumber = 1;
    state.site.dstInSummer = 1;
    state.settings.firstYear = year;
    state.settings.firstMonth = month;
    state.settings.firstDay = day;
    state.settings.dayCount = count;
    state.settings.outputChannel = channel;
    DailyContext& ctx = state.daily;
    ctx.degToRad = PI32 / 180;
    ctx.twoPi = TWO_PI32;
    ctx.longitudeRad = 75 * ctx.degToRad;
    ctx.latitudeRad = 40 * ctx.degToRad;
    ctx.zoneMeridian = 75 * ctx.degToRad;
    ctx.noonOffset = float(double(ctx.longitudeRad) / double(TWO_PI32) + 0.5);
    ctx.weekdayNames = "Sun      Mon      Tue      Wed      Thu      Fri      Sat      ";
    ctx.zoneLabels = std::string(ZONE_LABELS);
    ctx.printerPageCounter = 4;
    ctx.screenPageCounter = 0;
    state.monthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    state.monthLengths[2] = std::fmod(year, 4.0f) == 0 ? 29 : 28;
    return state;
}

// A comet held at one place, rising and setting at fixed times.
CometSources fixedComet(bool solvable = true) {
    CometSources s;
    s.position = [solvable](float, float, double) -> std::optional<orbit::CometPlace> {
        if (!solvable) return std::nullopt;
        orbit::CometPlace place;
        place.position = {5, 30.5f, -0.0f, 12};
        place.earthDistance = 1.25f;
        place.sunDistance = 0.5f;
        return place;
    };
    s.altitudeAzimuth = [](const sky::RaDecParts&, float, float, double, float, float) {
        return std::optional<sky::HorizonPosition>(sky::HorizonPosition{-12.25f, 95.4f});
    };
    s.riseSet = [](const sky::RaDecParts&, float, float, double, float, float, float, float) {
        return sky::RiseSetTexts{" 7:05", "19:40"};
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

// Runs the table to the screen and returns what the screen showed.
std::string screenRun(dialogue::RunState& state, const CometSources& sources = fixedComet()) {
    console::useTestConsole("");
    EXPECT_TRUE(console::openChannel(3, "CONS:", console::Mode::Write));
    EXPECT_EQ(runDailyTableWith(state, sources), 0);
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

TEST(BlockLines, ColumnsStandUnderTheirHeaderWords) {
    DayBlock block;
    block.dateText = "920315";
    block.weekday = "Sun";
    block.zoneLabel = "EST";
    block.cometPlace = {5, 30.5f, -0.0f, 12};
    block.earthDistance = 1.25f;
    block.sunDistance = 0.5f;
    block.cometKnown = true;
    block.cometRise = " 7:05";
    block.cometSet = "19:40";
    block.moonRise = "12:01";
    block.moonSet = " 2:33";
    block.phase = " 45";
    block.dawn = {" 4:50", -30.5f, 80, true};
    block.nauticalDawn = {" 5:20", -25, 85, true};
    block.nauticalTwilight = {"19:50", 30.26f, 270, true};
    block.twilight = {"20:20", 25, 275, true};
    const BlockLines lines = blockLines(block, false);
    // Written out by hand from the column list.
    EXPECT_EQ(lines.first,
              "   920315 Sun EST  5h30.5  -0d12m  1.25  0.50  7:05 19:40  12:01  2:33  45%");
    EXPECT_EQ(lines.second,
              "          4:50 -30.5  80   5:20 -25.0  85  19:50  30.3 270  20:20  25.0 275");
    // Both lines are 75 characters with the leading tab.
    EXPECT_EQ(lines.first.size(), 75u);
    EXPECT_EQ(lines.second.size(), 75u);
    const std::string header1 = "   " + std::string(TABLE_HEADER_1);
    EXPECT_EQ(lines.first.find("Sun"), header1.find("DAY"));
    EXPECT_EQ(lines.first.find("EST"), header1.find("TZ"));
    // The clock texts and the phase stand one column left of their words.
    EXPECT_EQ(lines.first.find(" 7:05"), header1.find("CTRIS") - 1);
    EXPECT_EQ(lines.first.find("19:40"), header1.find("CTSET") - 1);
    EXPECT_EQ(lines.first.find("12:01"), header1.find("MNRIS") - 1);
    EXPECT_EQ(lines.first.find(" 2:33"), header1.find("MNSET") - 1);
    EXPECT_EQ(lines.first.find(" 45%"), header1.find("PHA") - 1);
    EXPECT_EQ(("   " + std::string(TABLE_HEADER_2)).size(), 75u);
}

TEST(BlockLines, UnknownCometKeepsTheColumnsAndTheMarkOpensLineTwo) {
    DayBlock block;
    block.dateText = "920315";
    block.weekday = "Sun";
    block.zoneLabel = "EST";
    block.cometKnown = false;
    block.nauticalDawn = {" 5:20", 0, 0, false};
    const BlockLines lines = blockLines(block, true);
    EXPECT_EQ(lines.first,
              "   920315 Sun EST --h--.-----d--m---.-----.-- ----- -----  --:-- --:--   0%");
    EXPECT_EQ(lines.second,
              "    ERROR--:--   0.0   0   5:20 ---.- ---  --:--   0.0   0  --:--   0.0   0");
    EXPECT_EQ(lines.first.size(), 75u);
    EXPECT_EQ(lines.second.size(), 75u);
}

TEST(DailyTable, DayCountsAndDateTexts) {
    struct Case {
        float year, month, day, count;
        std::vector<std::string> dates;  // the first 10 characters of each block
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
        dialogue::RunState state = stateFor(c.year, c.month, c.day, c.count, 3);
        const std::vector<std::string> blocks = blockFirstLines(screenRun(state));
        ASSERT_EQ(blocks.size(), c.dates.size()) << c.year << "-" << c.month << "-" << c.day;
        for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].substr(0, 13), c.dates[i]);
    }
}

TEST(DailyTable, DaylightSavingLabelsAcrossTheSwitch) {
    dialogue::RunState state = stateFor(1992, 4, 4, 2, 3);
    const std::vector<std::string> blocks = blockFirstLines(screenRun(state));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(3, 14), "920404 Sat EST");
    EXPECT_EQ(blocks[1].substr(3, 14), "920405 Sun EDT");
}

TEST(DailyTable, ScreenShowsSevenBlocksAPage) {
    dialogue::RunState state = stateFor(1992, 3, 1, 15, 3);
    const std::string screen = screenRun(state);
    EXPECT_EQ(blockFirstLines(screen).size(), 15u);
    // Before the first page, after block 7 and after block 14.
    EXPECT_EQ(count(screen, "Press any key to continue"), 3u);
    EXPECT_EQ(count(screen, std::string(TABLE_HEADER_1)), 3u);
    EXPECT_NE(screen.find("End of program."), std::string::npos);
    EXPECT_EQ(screen.rfind("End of program."), screen.size() - std::string("End of program.").size());
}

TEST(DailyTable, FileGetsOneHeaderAndTheBlocks) {
    const auto path = std::filesystem::temp_directory_path() / "cometeph_daily_table_test.txt";
    dialogue::RunState state = stateFor(1992, 6, 1, 30, 4);
    console::useTestConsole("");
    ASSERT_TRUE(console::openChannel(4, path.string(), console::Mode::Write));
    EXPECT_EQ(runDailyTableWith(state, fixedComet()), 0);
    const std::string screen = console::takeTestOutput();
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);

    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 4u + 30u * 3u);
    EXPECT_EQ(lines[0], "   " + std::string(TABLE_HEADER_1));
    EXPECT_EQ(lines[1], "   " + std::string(TABLE_HEADER_2));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    for (std::size_t i = 4; i < lines.size(); i += 3) {
        EXPECT_EQ(lines[i].size(), 75u) << lines[i];
        EXPECT_EQ(lines[i + 1].size(), 75u) << lines[i + 1];
        EXPECT_EQ(lines[i + 2], "");
    }
    EXPECT_EQ(count(file, "\r\n"), lines.size());  // every line ends with CR LF
    // The progress date on the screen, and no pager.
    EXPECT_NE(screen.find(" 1992  6  30 "), std::string::npos);
    EXPECT_EQ(count(screen, "Press any key"), 0u);
}

TEST(DailyTable, FailedStepsMarkTheNextBlock) {
    // A month of 13 typed as the first day: its length cannot be looked up,
    // which marks both blocks (the twilight moments' month test, then the
    // next-day rule); the year still turns over.
    dialogue::RunState state = stateFor(1992, 13, 5, 2, 3);
    const std::string screen = screenRun(state);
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
    dialogue::RunState plain = stateFor(1992, 3, 15, 1, 3);
    EXPECT_EQ(screenRun(plain).find("ERROR"), std::string::npos);
}

TEST(DailyTable, NoOrbitSolutionPrintsDashesAndTheMark) {
    dialogue::RunState state = stateFor(1992, 3, 15, 1, 3);
    const std::string screen = screenRun(state, fixedComet(false));
    const std::vector<std::string> blocks = blockFirstLines(screen);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].substr(18, 41), "--h--.-----d--m---.-----.-- ----- -----  ");
    EXPECT_NE(screen.find("    ERROR"), std::string::npos);
}

}  // namespace
}  // namespace report
