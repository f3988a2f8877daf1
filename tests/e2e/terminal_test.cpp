// The program at a real terminal (tmux, 80 x 25): what the screen shows,
// where the cursor stands, and the terminal's mode afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "run_helpers.hpp"

namespace {

using e2e::ScratchDir;
using e2e::Terminal;

// Runs the program between two snapshots of the terminal's settings; the
// shell then waits for a line, so the last screen stays as the program left it.
std::string wrapped() {
    return "trap : INT; stty -g > stty.before; " + e2e::programPath() +
           "; echo \"status $?\" > s.tmp; stty -g > t.tmp; mv s.tmp status; mv t.tmp stty.after; read x";
}

// Waits until the wrapper has recorded how the program ended.
bool programEnded(const ScratchDir& dir, Terminal& term) {
    for (int i = 0; i < 200 && !dir.exists("stty.after"); ++i) term.waitFor("\x01", 0.05);
    return dir.exists("stty.after");
}

// Keeps the stored site and asks for Encke from 1990 October 1, typed at
// the prompts as they appear.
bool answerWithStoredSite(Terminal& term, const std::string& destination, const std::string& days) {
    const std::pair<const char*, std::string> steps[] = {
        {"Modify these coordinates (Y/N)? ", "N"},
        {"(F/K)? ", "F"},
        {"File name? ", e2e::sourcePath("examples/encke_1990.txt")},
        {"(CR = 2000.0)? ", ""},
        {"(S/F/P)? ", destination},
        {"First day (YYYY,M,D)? ", "1990,10,1"},
        {"How many days? ", days},
    };
    for (const auto& [prompt, answer] : steps) {
        if (!term.waitFor(prompt)) return false;
        term.line(answer);
    }
    return true;
}

class AtTheTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::tmuxMissing(); !missing.empty()) FAIL() << missing;
    }
    ScratchDir dir;
};

TEST_F(AtTheTerminal, FirstRunToTheScreenWithPaging) {
    Terminal term(dir.path(), wrapped());
    ASSERT_TRUE(term.waitFor("Location? "));
    auto rows = term.rows();
    EXPECT_EQ(rows[0], "   COMETEPH  -  comet ephemeris for the amateur observer");
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], "Location?");
    term.line("Hilltop");
    ASSERT_TRUE(term.waitFor("Longitude: W or E? "));
    term.line("W");
    // The second prompt continues the line of the letter answer.
    ASSERT_TRUE(term.waitFor("Longitude: W or E? W      (ddd,mm,ss)? "));
    EXPECT_EQ(term.cursor(), std::make_pair(4, 40));
    term.line("73,34,5");
    ASSERT_TRUE(term.waitFor("Latitude : N or S? "));
    term.line("N");
    ASSERT_TRUE(term.waitFor("Latitude : N or S? N      (dd,mm,ss) ? "));
    term.line("45,30,0");
    ASSERT_TRUE(term.waitFor("Is this your time zone (Y/N)? "));
    term.line("Y");
    ASSERT_TRUE(term.waitFor("Daylight saving time in summer (Y/N)? "));
    term.line("Y");
    ASSERT_TRUE(term.waitFor("Comet elements to be input from file or keyboard (F/K)? "));
    rows = term.rows();
    EXPECT_EQ(rows[3], "Longitude: W or E? W      (ddd,mm,ss)? 73,34,5");
    EXPECT_EQ(rows[4], "Latitude : N or S? N      (dd,mm,ss) ? 45,30,0");
    EXPECT_EQ(rows[5], "Calculated time zone: Eastern");
    EXPECT_EQ(rows[6], "Is this your time zone (Y/N)? Y");
    EXPECT_EQ(rows[7], "Daylight saving time in summer (Y/N)? Y");
    EXPECT_EQ(rows[8], "");
    term.line("F");
    ASSERT_TRUE(term.waitFor("File name? "));
    term.line(e2e::sourcePath("examples/encke_1990.txt"));
    ASSERT_TRUE(term.waitFor("Equinox of output coordinates (CR = 2000.0)? "));
    term.enter();
    ASSERT_TRUE(term.waitFor("Output to Screen, File or Printer (S/F/P)? "));
    term.line("S");
    ASSERT_TRUE(term.waitFor("First day (YYYY,M,D)? "));
    term.line("1990,10,1");
    ASSERT_TRUE(term.waitFor("How many days? "));
    term.line("8");

    // The header on a cleared screen, then the pager's prompt at row 24.
    ASSERT_TRUE(term.waitForRow(24, "Press any key to continue"));
    rows = term.rows();
    EXPECT_EQ(rows[0], "   COMETEPH  -  comet ephemeris for the amateur observer");
    EXPECT_EQ(rows[2].rfind("   Comet 2P/Encke 1990", 0), 0u) << rows[2];
    EXPECT_EQ(rows[10].rfind("   Hilltop   Longitude: W  73d34m 5s", 0), 0u) << rows[10];
    EXPECT_EQ(term.cursor(), std::make_pair(24, 26));

    // Seven blocks a screen, each key clearing it.
    term.type("x");
    ASSERT_TRUE(term.waitFor("   901007"));
    ASSERT_TRUE(term.waitForRow(24, "Press any key to continue"));
    rows = term.rows();
    EXPECT_EQ(rows[0], "   DATE   DAY TZ   RA      DEC     C-EA  C-SN  CTRIS CTSET  MNRIS MNSET PHA");
    EXPECT_EQ(rows[1], "          DAWN  ALT  AZI   NA-D  ALT  AZI   NA-T  ALT  AZI   TWIL  ALT  AZI");
    EXPECT_EQ(rows[2], "");
    EXPECT_EQ(rows[3].rfind("   901001 Mon EDT", 0), 0u) << rows[3];
    EXPECT_EQ(rows[21].rfind("   901007 Sun EDT", 0), 0u) << rows[21];
    term.type(" ");
    ASSERT_TRUE(term.waitForRow(24, "End of program.")) << term.screenText();
    rows = term.rows();
    EXPECT_EQ(rows[3].rfind("   901008 Mon EDT", 0), 0u) << rows[3];
    EXPECT_EQ(rows[5], "");
    ASSERT_TRUE(programEnded(dir, term));
    // The cursor stays right after the closing words.
    EXPECT_EQ(term.rows()[23], "End of program.");
    EXPECT_EQ(term.cursor(), std::make_pair(24, 16));
    EXPECT_EQ(dir.read("status"), "status 0\n");
    EXPECT_EQ(dir.read("stty.before"), dir.read("stty.after"));
}

TEST_F(AtTheTerminal, InterruptAtTheSiteQuestionsKeepsTheSiteFile) {
    const std::string site = e2e::siteRecord(73.5, 45.5, 1, "Hilltop", 1);
    dir.write("NOCTAVIR.DAT", site);
    Terminal term(dir.path(), wrapped());
    ASSERT_TRUE(term.waitFor("Modify these coordinates (Y/N)? "));
    auto rows = term.rows();
    EXPECT_EQ(rows[2], "Location :  Hilltop");
    EXPECT_EQ(rows[3], "Longitude: W  73d 30m  0s");
    EXPECT_EQ(rows[4], "Latitude : N  45d 30m  0s");
    EXPECT_EQ(rows[5], "Time zone: Eastern");
    EXPECT_EQ(rows[6], "Daylight saving time in summer");
    term.line("Y");
    ASSERT_TRUE(term.waitFor("Location? "));
    term.line("Elsewhere");
    ASSERT_TRUE(term.waitFor("Longitude: W or E? "));
    term.line("E");
    ASSERT_TRUE(term.waitFor("(ddd,mm,ss)? "));
    term.type("\x03");  // Ctrl-C
    ASSERT_TRUE(programEnded(dir, term));
    EXPECT_EQ(dir.read("NOCTAVIR.DAT"), site);
    EXPECT_EQ(dir.read("stty.before"), dir.read("stty.after"));
}

TEST_F(AtTheTerminal, InterruptAtThePagerRestoresTheTerminal) {
    dir.write("NOCTAVIR.DAT", e2e::siteRecord(73.5, 45.5, 1, "Hilltop", 1));
    Terminal term(dir.path(), wrapped());
    ASSERT_TRUE(answerWithStoredSite(term, "", "30"));
    ASSERT_TRUE(term.waitForRow(24, "Press any key to continue"));
    term.type("x");
    ASSERT_TRUE(term.waitFor("   901001"));
    ASSERT_TRUE(term.waitForRow(24, "Press any key to continue"));
    term.type("\x03");  // Ctrl-C while the pager waits for a key, in raw mode
    ASSERT_TRUE(programEnded(dir, term));
    EXPECT_EQ(dir.read("stty.before"), dir.read("stty.after"));
}

TEST_F(AtTheTerminal, StoppedAndContinuedAtThePagerTakesOneKeyAgain) {
    // Ctrl-Z and fg in a shell with job control: the shell has its own
    // terminal mode meanwhile; once continued one key, no Enter, goes on.
    dir.write("NOCTAVIR.DAT", e2e::siteRecord(73.5, 45.5, 1, "Hilltop", 1));
    Terminal term(dir.path(), "PS1='$ ' exec bash --norc --noprofile -i");
    ASSERT_TRUE(term.waitFor("$ "));
    term.line("stty -g > stty.before; " + e2e::programPath() + "; stty -g > stty.after");
    ASSERT_TRUE(answerWithStoredSite(term, "", "30"));
    ASSERT_TRUE(term.waitForRow(24, "Press any key to continue"));
    term.type("\x1a");  // Ctrl-Z
    ASSERT_TRUE(term.waitFor("Stopped"));
    // The shell reads its line as a shell does: the mode it had before the run.
    term.line("stty -g > stty.stopped; fg");
    ASSERT_TRUE(term.waitFor(e2e::programPath()));
    term.type("x");
    EXPECT_TRUE(term.waitFor("   901007"));
    EXPECT_EQ(dir.read("stty.stopped"), dir.read("stty.before"));
    term.type("\x03");  // Ctrl-C at the next page
    for (int i = 0; i < 200 && !dir.exists("stty.after"); ++i) term.waitFor("\x01", 0.05);
    EXPECT_EQ(dir.read("stty.after"), dir.read("stty.before"));
}

TEST_F(AtTheTerminal, PrinterProgressStandsOnRowSixteen) {
    ScratchDir bin;
    bin.write("lp", "#!/bin/sh\ncat > '" + dir.file("printed.txt") + "'\n");
    std::filesystem::permissions(bin.file("lp"), std::filesystem::perms::owner_all);
    dir.write("NOCTAVIR.DAT", e2e::siteRecord(73.5, 45.5, 1, "Hilltop", 1));
    Terminal term(dir.path(), "PATH=" + bin.path() + ":$PATH; " + wrapped());
    ASSERT_TRUE(answerWithStoredSite(term, "P", "3"));
    ASSERT_TRUE(programEnded(dir, term));
    const auto rows = term.rows();
    EXPECT_EQ(rows[0], "   COMETEPH  -  comet ephemeris for the amateur observer");
    // The date written last stands at column 40 of the progress row.
    EXPECT_EQ(rows[15], "   Printing..." + std::string(25, ' ') + " 1990  10  3");
    EXPECT_EQ(rows[23], "End of program.");
    EXPECT_EQ(dir.read("status"), "status 0\n");
    EXPECT_NE(dir.read("printed.txt").find("   901003 Wed EDT"), std::string::npos);
}

// Slips typed at the terminal: the reason on the line after the answer, the
// question again on the next row, and the site file as without the slips.
TEST_F(AtTheTerminal, SlipsGiveTheReasonAndTheQuestionAgain) {
    Terminal term(dir.path(), wrapped());
    // Each prompt as it stands on the screen after the rows before it.
    const std::pair<const char*, const char*> steps[] = {
        {"Location? ", "Paris"},
        {"Longitude: W or E? ", "east"},
        {"east      (ddd,mm,ss)? ", "181,0,0"},
        {"Redo from start (degrees of longitude are 180 at most)\n      (ddd,mm,ss)? ", "2,21,0"},
        {"Latitude : N or S? ", "North"},
        {"North      (dd,mm,ss) ? ", "48,51,0"},
        {"Is this your time zone (Y/N)? ", "no"},
        {"Difference with UT (EASTERN US: -5 )? ", "Europe/Pariss"},
        {"Redo from start (unknown time zone \"Europe/Pariss\")\nDifference with UT (EASTERN US: -5 )? ",
         "Europe/Paris"},
        {"Comet elements to be input from file or keyboard (F/K)? ", "F"},
        {"File name? ", nullptr},
    };
    for (const auto& [prompt, answer] : steps) {
        ASSERT_TRUE(term.waitFor(prompt)) << prompt << term.screenText();
        if (answer) term.line(answer);
    }
    auto rows = term.rows();
    EXPECT_EQ(rows[3], "Longitude: W or E? east      (ddd,mm,ss)? 181,0,0");
    EXPECT_EQ(rows[4], "Redo from start (degrees of longitude are 180 at most)");
    EXPECT_EQ(rows[5], "      (ddd,mm,ss)? 2,21,0");
    EXPECT_EQ(rows[6], "Latitude : N or S? North      (dd,mm,ss) ? 48,51,0");
    EXPECT_EQ(rows[9], "Difference with UT (EASTERN US: -5 )? Europe/Pariss");
    EXPECT_EQ(rows[10], "Redo from start (unknown time zone \"Europe/Pariss\")");
    EXPECT_EQ(rows[11], "Difference with UT (EASTERN US: -5 )? Europe/Paris");
    EXPECT_EQ(rows[12], "Daylight saving time by the zone's own law");
    term.line(e2e::sourcePath("examples/neowise.txt"));
    ASSERT_TRUE(term.waitFor("(CR = 2000.0)? "));
    term.line("J2000");
    ASSERT_TRUE(term.waitFor("(S/F/P)? "));
    term.line("F");
    ASSERT_TRUE(term.waitFor("(S/F/P)? F\nFile name? "));
    term.line("report.txt");
    ASSERT_TRUE(term.waitFor("First day (YYYY,M,D)? "));
    term.line("2020,2,30");
    ASSERT_TRUE(term.waitFor("First day (YYYY,M,D)? 2020,2,30\nRedo from start (February 2020 has 29 days)\n"
                             "First day (YYYY,M,D)? "))
        << term.screenText();
    term.line("2020,7,10");
    ASSERT_TRUE(term.waitFor("How many days? "));
    term.line("2");
    ASSERT_TRUE(programEnded(dir, term));
    EXPECT_EQ(dir.read("status"), "status 0\n");
    EXPECT_EQ(dir.read("NOCTAVIR.DAT"), "-2.35,48.85,-5,\"Paris\",0,\"Europe/Paris\"\r\n");
    EXPECT_NE(dir.read("report.txt").find("   200710 Fri -DT "), std::string::npos) << dir.read("report.txt");
    EXPECT_EQ(dir.read("stty.before"), dir.read("stty.after"));
}

// The other slips at the terminal: a site file that is there but unusable
// and an element file that is no element file are named, typed elements off
// any orbit and a difference with UT beyond every clock are asked again, and
// whole words take their letter.  The files written are those of the good
// answers alone.
TEST_F(AtTheTerminal, FileAndElementSlipsSayWhatWasWrong) {
    dir.write("NOCTAVIR.DAT", "Hilltop\r\n");
    dir.write("notes.txt", "Shopping\r\nbread\r\nmilk\r\n");
    Terminal term(dir.path(), wrapped());
    ASSERT_TRUE(term.waitFor("Location? ")) << term.screenText();
    // The line is longer than the screen is wide: it goes on on the next row.
    const auto rows = term.rows();
    EXPECT_EQ(rows[2] + rows[3],
              "NOCTAVIR.DAT cannot be read: item 1 (the longitude) is not a number; enter the site again");
    const std::pair<const char*, const char*> steps[] = {
        {"Location? ", "Valley"},
        {"Longitude: W or E? ", "West"},
        {"(ddd,mm,ss)? ", "75,0,0"},
        {"Latitude : N or S? ", "n"},
        {"(dd,mm,ss) ? ", "45,0,0"},
        {"Is this your time zone (Y/N)? ", "No"},
        {"Difference with UT (EASTERN US: -5 )? ", "-50"},
        {"Redo from start (the difference with UT is -12 to 14 hours)\nDifference with UT (EASTERN US: -5 )? ",
         "-5"},
        {"Daylight saving time in summer (Y/N)? ", "yes"},
        {"(F/K)? ", "F"},
        {"File name? ", "notes.txt"},
        {"File \"notes.txt\" is not an element file: line 2 is text where a number belongs\n"
         "Comet elements to be input from file or keyboard (F/K)? ",
         "K"},
        {"Comet name? ", "Test"},
        {"Equinox of elements (CR = 2000.0)? ", "B1950"},
        {"Perihelion date (YYYY,M,D)? ", "1997,13,1"},
        {"Redo from start (a month is a whole number from 1 to 12)\nPerihelion date (YYYY,M,D)? ", "1997,4,31.5"},
        {"Redo from start (April 1997 has 30 days: the day is 1 to 31 with its fraction)\n"
         "Perihelion date (YYYY,M,D)? ",
         "1997,4,30.5"},
        {"Perihelion distance? ", "0"},
        {"Redo from start (a perihelion distance is above 0)\nPerihelion distance? ", "0.9"},
        {"Eccentricity? ", "-0.5"},
        {"Redo from start (an eccentricity is 0 or more)\nEccentricity? ", "0.5"},
        {"Perihelion argument? ", "10"},
        {"Longitude of ascending node? ", "20"},
        {"Inclination? ", "30"},
        {"Do you want to save these comet elements (Y/N)? ", " YES "},
        {"File name? ", "test.txt"},
        {"(CR = 2000.0)? ", nullptr},
    };
    for (const auto& [prompt, answer] : steps) {
        ASSERT_TRUE(term.waitFor(prompt)) << prompt << term.screenText();
        if (answer) term.line(answer);
    }
    term.type("\x04");  // Ctrl-D: the run ends before the report
    ASSERT_TRUE(programEnded(dir, term));
    EXPECT_EQ(dir.read("status"), "status 1\n");
    EXPECT_EQ(dir.read("NOCTAVIR.DAT"), "75,45,1,\"Valley\",1\r\n");
    EXPECT_EQ(dir.read("test.txt"), "Test\r\n 1950.0000000\r\n1997\r\n 4\r\n30.50000\r\n 0.9000000\r\n"
                                    "0.5000000\r\n 10.00000\r\n 20.00000\r\n 30.00000\r\n");
    EXPECT_EQ(dir.read("stty.before"), dir.read("stty.after"));
}

TEST_F(AtTheTerminal, EndOfInputAtAQuestionEndsTheRun) {
    Terminal term(dir.path(), wrapped());
    ASSERT_TRUE(term.waitFor("Location? "));
    term.type("\x04");  // Ctrl-D
    ASSERT_TRUE(term.waitFor("Input ended"));
    ASSERT_TRUE(programEnded(dir, term));
    EXPECT_EQ(dir.read("status"), "status 1\n");
    EXPECT_FALSE(dir.exists("NOCTAVIR.DAT"));
}

}  // namespace
