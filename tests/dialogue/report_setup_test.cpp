#include "dialogue/report_setup.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "dialogue/run_driver.hpp"
#include "dialogue/run_state.hpp"
#include "../temp_dir.hpp"

namespace {

using dialogue::RunState;
using test_files::fileBytes;
using test_files::writeBytes;

TEST(February, GregorianRule) {
    const struct {
        float year;
        float days;
    } cases[] = {{1900, 28}, {2000, 29}, {1996, 29}, {1990, 28}, {2100, 28}, {2400, 29},
                 {1992, 29}, {1582, 28}};
    for (const auto& c : cases) EXPECT_EQ(dialogue::februaryLength(c.year), c.days) << c.year;
}

TEST(MonthLengths, EveryMonthButFebruaryAfterTheSite) {
    RunState state;
    dialogue::prepareSiteValues(state);
    const float expected[13] = {0, 31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(state.monthLengths[month], expected[month]) << month;
}

// The Part's example site and comet, with the crossing of the picture example.
RunState exampleState() {
    RunState s;
    s.site.locationName = "Hilltop";
    s.site.longitude = float(73 + 34 / 60.0 + 5 / 3600.0);
    s.site.latitude = 45.5f;
    s.site.lonDeg = 73, s.site.lonMin = 34, s.site.lonSec = 5;
    s.site.latDeg = 45, s.site.latMin = 30, s.site.latSec = 0;
    s.site.zoneNumber = 1;
    auto& e = s.elements;
    e.cometName = "Example";
    e.elementEquinox = 2000;
    e.periYear = 1992, e.periMonth = 4, e.periDay = 1.25;
    e.periDistance = 0.5, e.eccentricity = 0.75;
    s.shownPeriArgument = 90, s.shownAscNode = 180, s.shownInclination = 60;
    s.settings.outputEquinox = 2000;
    s.crossings.firstCrossing = {1.25, 3, 1992, 2, 57};
    s.crossings.secondCrossing = {14.5, 9, 1992, 12, 0};
    return s;
}

TEST(Header, ExampleLayoutColumnByColumn) {
    const auto lines = dialogue::headerLines(exampleState());
    const std::string expected[12] = {
        std::string("   ") + dialogue::BANNER,
        "",
        "   Comet Example    Perihelion date: 1992  4  1.25000",
        "   Perihelion distance:  0.5000000           Eccentricity: 0.7500000",
        "   Perihelion argument:  90.00000            Inclination :  60.00000",
        "   Long. of asc. node : 180.00000     Equinox of elements:  2000.000",
        "                                      Equinox of coordin.:  2000.000",
        "   Orbital plane crossings:    1992  3  1.250 UT      (  2h 57m UT )",
        "                               1992  9 14.500 UT      ( 12h  0m UT )",
        "",
        "   Hilltop   Longitude: W  73d34m 5s   Latitude: N 45d30m 0s",
        "",
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // Lines 4 to 7: the second label ends in column 59, its value fills 60 to 68.
    for (int i = 3; i <= 6; ++i) {
        EXPECT_EQ(lines[i].size(), 68u) << "line " << i + 1;
        EXPECT_EQ(lines[i].substr(57, 2), ": ") << "line " << i + 1;
    }
    // Lines 8 and 9: the crossing picture fills columns 29 to 68.
    EXPECT_EQ(lines[7].substr(0, 28), "   Orbital plane crossings: ");
    EXPECT_EQ(lines[8].substr(0, 28), std::string(28, ' '));
    EXPECT_EQ(lines[7].size(), 68u);
    EXPECT_EQ(lines[8].size(), 68u);
}

TEST(Header, SiteLineHemispheresAndNameCut) {
    RunState s = exampleState();
    s.site.locationName = "Observatory of the Hills";  // 24 characters
    s.site.longitude = -2.35f;
    s.site.lonDeg = -2, s.site.lonMin = 20, s.site.lonSec = 59;
    s.site.latitude = -33.75f;
    s.site.latDeg = -33, s.site.latMin = 45, s.site.latSec = 0;
    s.elements.cometName = "A comet name much longer than twenty-one characters";
    const auto lines = dialogue::headerLines(s);
    EXPECT_EQ(lines[10], "   Observatory of the Hi   Longitude: E   2d20m59s   Latitude: S 33d45m 0s");
    EXPECT_EQ(lines[2].rfind("   Comet A comet name much longer than twenty-one characters    ", 0),
              0u);
}

// Radians and noon offset from the site; hand values: 73.5 W is 1.2828170 rad
// and 73.5/360 + 0.5 = 0.7041667 of a day, zone 1 has its meridian at 75 W.
TEST(DailyContext, SiteValues) {
    const struct {
        float longitude, latitude, zone;
        double meridianDeg, noon;
    } cases[] = {
        {73.5f, 45.5f, 1, 75, 0.7041667},
        {-2.35f, 48.85f, -5, -15, 0.4934722},    // UT+1: meridian 15 E
        {157.8f, 21.3f, 6, 150, 0.9383333},      // Hawaii, guessed 7 but set to 6
        {-151.5f, -33.25f, -14, -150, 0.0791667},
        {0.0f, 51.5f, -4, 0, 0.5},
    };
    const double degToRad = 3.14159274101257324 / 180;  // the 32-bit pi
    for (const auto& c : cases) {
        RunState s;
        s.site.longitude = c.longitude;
        s.site.latitude = c.latitude;
        s.site.zoneNumber = c.zone;
        dialogue::prepareSiteValues(s);
        dialogue::fillDailyContext(s);
        const auto& d = s.daily;
        EXPECT_FLOAT_EQ(d.zoneMeridian, float(c.meridianDeg * degToRad)) << c.longitude;
        EXPECT_FLOAT_EQ(d.longitudeRad, float(c.longitude * degToRad)) << c.longitude;
        EXPECT_FLOAT_EQ(d.latitudeRad, float(c.latitude * degToRad)) << c.longitude;
        EXPECT_NEAR(d.noonOffset, c.noon, 1e-6) << c.longitude;
        EXPECT_EQ(s.site.longitude, c.longitude);  // the degrees stay as they are
    }
    RunState s;
    dialogue::fillDailyContext(s);
    EXPECT_EQ(s.daily.pi32, 3.1415927f);
    EXPECT_FLOAT_EQ(s.daily.twoPi, 6.2831855f);
    EXPECT_FLOAT_EQ(s.daily.degToRad, 0.017453292f);
    EXPECT_EQ(s.daily.weekdayNames,
              "Sun      Mon      Tue      Wed      Thu      Fri      Sat      ");
    EXPECT_EQ(s.daily.weekdayNames.size(), 63u);
    EXPECT_EQ(s.daily.zoneLabels.size(), 42u);
    EXPECT_EQ(s.daily.zoneLabels.substr(3, 3), "EST");
    EXPECT_EQ(s.daily.zoneLabels.substr(33, 3), "PDT");
}

class ReportSetup : public test_files::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        state = exampleState();
        state.elements.periArgument = 90;
        state.elements.ascNode = 180;
        state.elements.inclination = 60;
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
    }
    void TearDown() override {
        console::closeAllChannels();
        setenv("PATH", savedPath_.c_str(), 1);
        InTempDir::TearDown();
    }
    // The set-up with the answers, then every channel closed (the report
    // file flushed, the printer's spooler finished).
    std::string run(const std::string& answers) {
        console::useTestConsole(answers);
        dialogue::runReportSetup(state);
        EXPECT_TRUE(console::closeAllChannels()) << console::describeError(console::lastError());
        return console::takeTestOutput();
    }
    std::string headerBytes(const char* lineEnd) const {
        std::string bytes;
        for (const auto& line : dialogue::headerLines(state)) bytes += line + lineEnd;
        return bytes;
    }
    // A stand-in print spooler first on PATH.
    void fakePrinter(const std::string& script) {
        std::filesystem::create_directory("bin");
        writeBytes("bin/lp", "#!/bin/sh\n" + script + "\n");
        chmod("bin/lp", 0755);
        setenv("PATH", ((dir() / "bin").string() + ":" + savedPath_).c_str(), 1);
    }
    RunState state;

private:
    std::string savedPath_;
};

TEST_F(ReportSetup, ScreenOutputShowsTheHeaderOnce) {
    const std::string screen = run("\n\n1992,3,15\n3\n");
    EXPECT_EQ(screen,
              "\nEquinox of output coordinates (CR = 2000.0)? \n"
              "\nOutput to Screen, File or Printer (S/F/P)? \n"
              "\nFirst day (YYYY,M,D)? 1992,3,15\n"
              "How many days? 3\n" +
                  headerBytes("\n"));
    const auto& s = state.settings;
    EXPECT_EQ(s.outputEquinox, 2000.0f);
    EXPECT_EQ(s.outputChannel, dialogue::SCREEN_CHANNEL);
    EXPECT_EQ(s.firstYear, 1992.0f);
    EXPECT_EQ(s.firstMonth, 3.0f);
    EXPECT_EQ(s.firstDay, 15.0f);
    EXPECT_EQ(s.dayCount, 3.0f);
    EXPECT_EQ(state.monthLengths[2], 29.0f);
    EXPECT_EQ(state.daily.printerPageCounter, 4.0f);
    EXPECT_EQ(state.daily.screenPageCounter, 0.0f);
}

TEST_F(ReportSetup, OutputEquinoxAnswers) {
    const struct {
        const char* answer;
        float equinox;
    } cases[] = {{"", 2000.0f},           {"1950", 1950.0f}, {"J2000", 0.0f},
                 {"1992.25", 1992.25f},   {"-1e39\n1950", 1950.0f}};  // too large: asked again
    for (const auto& c : cases) {
        run(std::string(c.answer) + "\ns\n1990,1,1\n1\n");
        EXPECT_EQ(state.settings.outputEquinox, c.equinox) << c.answer;
        EXPECT_EQ(state.monthLengths[2], 28.0f);
    }
}

// Elements at 1950.0 are used as they stand; the header always shows the
// angles as entered.
TEST_F(ReportSetup, AnglesReferredOnlyFromAnotherEquinox) {
    state.elements.elementEquinox = 1950;
    run("\n\n1992,3,15\n1\n");
    EXPECT_EQ(state.elements.inclination, 60.0);
    EXPECT_EQ(state.elements.periArgument, 90.0);
    EXPECT_EQ(state.elements.ascNode, 180.0);

    state = exampleState();
    state.elements.elementEquinox = 2000;
    state.elements.periArgument = 90;
    state.elements.ascNode = 180;
    state.elements.inclination = 60;
    const std::string screen = run("\n\n1992,3,15\n1\n");
    EXPECT_NE(state.elements.ascNode, 180.0);
    EXPECT_EQ(state.shownInclination, 60.0);
    EXPECT_EQ(state.shownPeriArgument, 90.0);
    EXPECT_EQ(state.shownAscNode, 180.0);
    EXPECT_NE(screen.find("   Long. of asc. node : 180.00000"), std::string::npos) << screen;
}

// File output: an existing file is kept unless the user agrees; the header
// goes to the screen first, then to the file, and the progress line follows.
TEST_F(ReportSetup, ReportFileAfterRefusingAnExistingOne) {
    writeBytes("old.rpt", "last night's report\r\n");
    const std::string screen = run("1950\nF\nold.rpt\nN\nnew.rpt\n1992,3,15\n3\n");
    EXPECT_EQ(fileBytes("old.rpt"), "last night's report\r\n");
    EXPECT_EQ(fileBytes("new.rpt"), headerBytes("\r\n"));
    EXPECT_NE(screen.find("File already exists. Overwrite (Y/N)? N\nFile name? new.rpt\n"),
              std::string::npos)
        << screen;
    const std::string tail = headerBytes("\n") + "   Writing to file new.rpt...";
    ASSERT_GE(screen.size(), tail.size());
    EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail);
    EXPECT_EQ(state.settings.outputChannel, dialogue::FILE_CHANNEL);
    EXPECT_EQ(state.settings.reportFileName, "new.rpt");
}

// A destination that cannot be opened is named on one line and the
// destination question comes again.
TEST_F(ReportSetup, UnusableDestinationAsksAgain) {
    std::filesystem::create_directory("bin");
    const struct {
        const char* name;
        const char* answers;
        const char* mentioned;
        const char* printerScript;  // nullptr: no spooler on PATH at all
    } cases[] = {
        {"missing directory", "F\nno-such-dir/r.txt\n", "no-such-dir/r.txt", "cat >/dev/null"},
        {"no spooler", "P\n", "printer", nullptr},
        {"spooler fails at once", "p\n", "printer", "exit 1"},
    };
    for (const auto& c : cases) {
        if (c.printerScript) {
            fakePrinter(c.printerScript);
        } else {
            std::filesystem::remove("bin/lp");
            setenv("PATH", (dir() / "bin").c_str(), 1);
        }
        const std::string question = "Output to Screen, File or Printer (S/F/P)? ";
        const std::string screen = run(std::string("\n") + c.answers + "S\n1992,3,15\n1\n");
        const auto first = screen.find(question);
        const auto second = screen.find(question, first + 1);
        ASSERT_NE(second, std::string::npos) << c.name << "\n" << screen;
        const auto messageStart = screen.rfind('\n', second - 2) + 1;
        const std::string message = screen.substr(messageStart, second - 1 - messageStart);
        EXPECT_NE(message.find(c.mentioned), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(state.settings.outputChannel, dialogue::SCREEN_CHANNEL) << c.name;
    }
}

// The printer: four empty lines, then the header; the screen shows the
// header and "   Printing..." at row 16.
TEST_F(ReportSetup, PrinterGetsFourEmptyLinesAndTheHeader) {
    fakePrinter("cat > \"$(dirname \"$0\")/printed.txt\"");
    const std::string screen = run("\nP\n1992,3,15\n3\n");
    EXPECT_EQ(fileBytes("bin/printed.txt"), "\r\n\r\n\r\n\r\n" + headerBytes("\r\n"));
    const std::string tail = headerBytes("\n") + "   Printing...";
    ASSERT_GE(screen.size(), tail.size());
    EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail);
    EXPECT_EQ(state.settings.outputChannel, dialogue::PRINTER_CHANNEL);
}

}  // namespace

namespace {

// Days between two dates of the proleptic Gregorian calendar.
int dayNumber(int year, int month, int day) {
    // Days from civil, after the usual era arithmetic.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

int dayNumber(const orbit::CrossingDate& c) {
    return dayNumber(int(c.year), int(c.month), int(std::floor(c.day)));
}

// Real comets: the Earth crosses the orbital plane when the Sun's longitude
// equals the node or the node + 180.  The expected dates come from the Sun's
// longitude in the almanac (for example 330 degrees about Feb 19, 150 about
// Aug 23, about one degree a day); two days allow for the node's precession
// to the date and the spread of the almanac dates over the years.
TEST_F(ReportSetup, RealCometsCrossTheirPlaneWithinHalfAYear) {
    const struct {
        const char* name;
        float equinox;
        float year, month;
        double day, node, inclination, periArgument;
        int near[3];  // crossing expected after the reference date
        int far[3];   // the one on the other side
    } cases[] = {
        {"2P/Encke 1990", 2000, 1990, 10, 28.54502, 334.75006, 11.94524, 186.23352,
         {1991, 2, 24}, {1990, 8, 28}},
        {"1P/Halley 1986", 1950, 1986, 2, 9.43867, 58.14397, 162.23932, 111.84658,
         {1986, 5, 19}, {1985, 11, 20}},
        {"C/1995 O1 Hale-Bopp", 2000, 1997, 4, 1.1373, 282.4707, 89.43, 130.5887,
         {1997, 1, 3}, {1997, 7, 4}},
    };
    for (const auto& c : cases) {
        state = RunState{};
        auto& e = state.elements;
        e.cometName = c.name;
        e.elementEquinox = c.equinox;
        e.periYear = c.year, e.periMonth = c.month, e.periDay = c.day;
        e.periDistance = 0.5, e.eccentricity = 0.9;
        e.ascNode = c.node, e.inclination = c.inclination, e.periArgument = c.periArgument;
        run("\n\n1997,1,1\n1\n");
        const int peri = dayNumber(int(c.year), int(c.month), int(c.day));
        const int first = dayNumber(state.crossings.firstCrossing);
        const int second = dayNumber(state.crossings.secondCrossing);
        const int expectedFirst = dayNumber(c.near[0], c.near[1], c.near[2]);
        const int expectedSecond = dayNumber(c.far[0], c.far[1], c.far[2]);
        EXPECT_LE(std::abs(first - expectedFirst), 2) << c.name;
        EXPECT_LE(std::abs(second - expectedSecond), 2) << c.name;
        EXPECT_LE(std::abs(first - peri), 183) << c.name;
        EXPECT_LE(std::abs(second - peri), 183) << c.name;
    }
}

}  // namespace
