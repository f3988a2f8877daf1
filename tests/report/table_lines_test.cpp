// The table-line formatter: day records to the two lines of the table.
#include "report/table_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace report {
namespace {

using daily::DayRecord;
using daily::EventTime;

DayRecord sunday() {
    DayRecord r;
    r.date = {1992, 3, 15};
    r.weekday = 0;
    r.zoneLabel = "EST";
    return r;
}

TEST(TableLines, ColumnsStandUnderTheirHeaderWords) {
    DayRecord r = sunday();
    r.cometPlace = {5, 30.5f, -0.0f, 12};
    r.earthDistance = 1.25f;
    r.sunDistance = 0.5f;
    r.cometKnown = true;
    r.cometRise = EventTime{7, 5};
    r.cometSet = EventTime{19, 40};
    r.moonRise = EventTime{12, 1};
    r.moonSet = EventTime{2, 33};
    r.moonPhasePercent = 45;
    r.dawn = {EventTime{4, 50}, -30.5f, 80, true};
    r.nauticalDawn = {EventTime{5, 20}, -25, 85, true};
    r.nauticalTwilight = {EventTime{19, 50, 0}, 30.26f, 270, true};
    r.twilight = {EventTime{20, 20}, 25, 275, true};
    const TableLines lines = tableLines(r);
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

TEST(TableLines, UnknownCometKeepsTheColumnsAndTheMarkOpensLineTwo) {
    DayRecord r = sunday();
    r.cometKnown = false;
    r.nauticalDawn = {EventTime{5, 20}, 0, 0, false};
    r.failed = true;
    const TableLines lines = tableLines(r);
    EXPECT_EQ(lines.first,
              "   920315 Sun EST --h--.-----d--m---.-----.-- ----- -----  --:-- --:--   0%");
    EXPECT_EQ(lines.second,
              "    ERROR--:--   0.0   0   5:20 ---.- ---  --:--   0.0   0  --:--   0.0   0");
    EXPECT_EQ(lines.first.size(), 75u);
    EXPECT_EQ(lines.second.size(), 75u);
}

TEST(TableLines, DateDigitsAndAWeekdayNotYetKnown) {
    DayRecord r;
    r.date = {2000, 1, 5};
    EXPECT_EQ(tableLines(r).first.substr(0, 17), "   000105        ");  // blank weekday and label
    r.date = {1905, 12, 31};
    r.weekday = 6;
    EXPECT_EQ(tableLines(r).first.substr(0, 13), "   051231 Sat");
}

// Years and days outside the usual: a year of one digit keeps its sign
// place, a year before our era and a large one give their last two digits.
TEST(TableLines, UnusualYearsAndDays) {
    DayRecord r;
    r.weekday = -1;
    r.date = {5, 3, 9};
    EXPECT_EQ(tableLines(r).first.substr(0, 9), "    50309");
    r.date = {10, 1, 1};
    EXPECT_EQ(tableLines(r).first.substr(0, 9), "   100101");
    r.date = {-44, 3, 15};
    EXPECT_EQ(tableLines(r).first.substr(0, 9), "   440315");
    r.date = {123456, 12, 31};
    EXPECT_EQ(tableLines(r).first.substr(0, 9), "   561231");
    r.date = {2000, 1, 1.5};
    EXPECT_EQ(tableLines(r).first.substr(0, 10), "   00011.5");
}

TEST(ClockText, FormsTheFiveCharacters) {
    EXPECT_EQ(clockText(std::nullopt), "--:--");
    EXPECT_EQ(clockText(EventTime{0, 5}), " 0:05");
    EXPECT_EQ(clockText(EventTime{23, 59}), "23:59");
    EXPECT_EQ(clockText(EventTime{24, 0}), "24:00");  // a rising just before midnight with daylight saving
    // A rising time of a place without numbers is written as the C library writes it.
    EXPECT_EQ(clockText(EventTime{std::nanf(""), std::nanf("")}), "nan:nan");
}

// Figures a clock time rarely holds keep the text "%.0f" gives them: the
// sign of a negative zero, a negative hour, the last two digits of a large
// hour, fractional figures rounded half to even.
TEST(ClockText, UnusualFiguresAsTheCLibraryWritesThem) {
    EXPECT_EQ(clockText(EventTime{-0.0f, 5}), "-0:05");
    EXPECT_EQ(clockText(EventTime{-3, 7}), "-3:07");
    EXPECT_EQ(clockText(EventTime{-12, 7}), "12:07");
    EXPECT_EQ(clockText(EventTime{123, 4}), "23:04");
    EXPECT_EQ(clockText(EventTime{9.5f, 5}), "10:05");
    EXPECT_EQ(clockText(EventTime{7, 4.5f}), " 7:04");
    EXPECT_EQ(clockText(EventTime{7, 5.5f}), " 7:06");
    EXPECT_EQ(clockText(EventTime{7, -0.0f}), " 7:-0");
    EXPECT_EQ(clockText(EventTime{7, -1}), " 7:-1");
    EXPECT_EQ(clockText(EventTime{7, 99}), " 7:99");
    EXPECT_EQ(clockText(EventTime{7, 100}), " 7:100");
}

// The precise method's moments, to the second, show to the nearest minute,
// and one in the last half minute of the day stays on the day.
TEST(ClockText, MomentsToTheSecondRoundToTheMinuteWithinTheDay) {
    const auto precise = [](float h, float m, float s) {
        EventTime t{h, m};
        t.seconds = s;
        t.hoursAheadOfUt = -5;
        return t;
    };
    EXPECT_EQ(clockText(precise(22, 7, 29)), "22:07");
    EXPECT_EQ(clockText(precise(22, 7, 30)), "22:08");
    EXPECT_EQ(clockText(precise(9, 59, 45)), "10:00");
    EXPECT_EQ(clockText(precise(23, 59, 50)), "23:59");
    // The classic method's minutes stand as they are.
    EventTime classic{6, 30};
    classic.seconds = 59;
    EXPECT_EQ(clockText(classic), " 6:30");
}

}  // namespace
}  // namespace report
