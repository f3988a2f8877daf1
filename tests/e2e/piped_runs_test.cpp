// Whole runs with the answers piped in, as a script or a test harness runs
// the program: reports compared byte for byte with reviewed files, the
// printer through a stand-in spooler, and the retry loops.
//
// The expected reports live in tests/e2e/expected/.  After a deliberate
// change of the report, regenerate them with
//     COMETEPH_REGENERATE=1 build/cometeph_tests --gtest_filter='*ReviewedReports*'
// and review the difference (git diff tests/e2e/expected) before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_helpers.hpp"

namespace {

using e2e::runPiped;
using e2e::ScratchDir;

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

struct ReviewedCase {
    const char* name;      // expected file: tests/e2e/expected/<name>.txt
    const char* site;      // site file record
    const char* comet;     // example element file
    const char* equinox;   // answer to the output equinox question
    const char* firstDay;
    const char* days;
};

void PrintTo(const ReviewedCase& c, std::ostream* os) { *os << c.name; }

class ReviewedReports : public ::testing::TestWithParam<ReviewedCase> {};

TEST_P(ReviewedReports, FileReportMatchesTheReviewedOne) {
    const ReviewedCase& c = GetParam();
    ScratchDir dir;
    dir.write("NOCTAVIR.DAT", c.site);
    const std::string answers = std::string("N\nF\n") + e2e::sourcePath(std::string("examples/") + c.comet) +
                                "\n" + c.equinox + "\nF\nreport.txt\n" + c.firstDay + "\n" + c.days + "\n";
    const auto run = runPiped(dir.path(), answers);
    ASSERT_EQ(run.status, 0) << run.screen;
    const std::string report = dir.read("report.txt");
    const std::string expectedPath =
        e2e::sourcePath(std::string("tests/e2e/expected/") + c.name + ".txt");
    if (std::getenv("COMETEPH_REGENERATE")) {
        std::ofstream(expectedPath, std::ios::binary) << report;
        GTEST_SKIP() << "regenerated " << expectedPath;
    }
    std::ifstream in(expectedPath, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << expectedPath;
    std::stringstream expected;
    expected << in.rdbuf();
    // Line by line first, so a failure names the line.
    const auto got = crlfLines(report);
    const auto want = crlfLines(expected.str());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << c.name << " line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(report, expected.str());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReviewedReports,
    ::testing::Values(
        ReviewedCase{"encke_hilltop", "73.5,45.5,1,\"Hilltop\",1\r\n", "encke_1990.txt", "", "1990,10,1",
                     "12"},
        ReviewedCase{"halley_1950_santiago", "70.65,-33.45,0,\"Santiago\",0\r\n",
                     "halley_1986_b1950.txt", "1950", "1986,3,25", "20"},
        ReviewedCase{"hale_bopp_helsinki", "-24.95,60.17,-6,\"Helsinki\",0\r\n", "hale_bopp.txt", "",
                     "1997,6,15", "10"},
        ReviewedCase{"neowise_boulder", "105.27,40.02,3,\"Boulder\",1\r\n", "neowise.txt", "",
                     "2020,7,10", "15"},
        ReviewedCase{"borisov_paris", "-2.35,48.85,-5,\"Paris\",0\r\n", "borisov.txt", "2000",
                     "2019,11,28", "8"},
        ReviewedCase{"tsuchinshan_sydney", "-151.21,-33.87,-14,\"Sydney\",0\r\n",
                     "tsuchinshan_atlas.txt", "", "2024,10,10", "10"}));

// A stand-in print spooler, first on PATH, that keeps what it receives.
void writeStandInSpooler(const ScratchDir& bin, const std::string& keepAs) {
    bin.write("lp", "#!/bin/sh\ncat > '" + keepAs + "'\n");
    std::filesystem::permissions(bin.file("lp"), std::filesystem::perms::owner_all);
}

TEST(Printer, FortyDaysArePagedFourteenThenEighteenAndEndWithAFormFeed) {
    ScratchDir dir, bin;
    writeStandInSpooler(bin, dir.file("printed.txt"));
    dir.write("NOCTAVIR.DAT", "73.5,45.5,1,\"Hilltop\",1\r\n");
    const std::string answers = "N\nF\n" + e2e::sourcePath("examples/encke_1990.txt") +
                                "\n\nP\n1990,10,1\n40\n";
    const auto run = runPiped(dir.path(), answers, bin.path());
    ASSERT_EQ(run.status, 0) << run.screen;
    EXPECT_NE(run.screen.find("\n   Printing...\n"), std::string::npos);
    EXPECT_NE(run.screen.find(std::string(39, ' ') + " 1990  10  1 \n"), std::string::npos);
    EXPECT_NE(run.screen.find(std::string(39, ' ') + " 1990  11  9 \nEnd of program."),
              std::string::npos);

    const auto lines = crlfLines(dir.read("printed.txt"));
    std::size_t i = 0;
    auto expectEmpty = [&](int n) {
        for (int k = 0; k < n; ++k, ++i) ASSERT_EQ(lines.at(i), "") << "line " << i + 1;
    };
    auto expectPageHeader = [&] {
        ASSERT_EQ(lines.at(i++).rfind("   DATE   DAY TZ", 0), 0u);
        ASSERT_EQ(lines.at(i++).rfind("          DAWN", 0), 0u);
        expectEmpty(2);
    };
    auto expectBlocks = [&](int n, const char* firstDate) {
        ASSERT_EQ(lines.at(i).rfind(std::string("   ") + firstDate, 0), 0u) << "line " << i + 1;
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(lines.at(i).size(), 75u) << "line " << i + 1;
            ASSERT_EQ(lines.at(i + 1).size(), 75u) << "line " << i + 2;
            ASSERT_EQ(lines.at(i + 2), "") << "line " << i + 3;
            i += 3;
        }
    };
    expectEmpty(4);
    ASSERT_EQ(lines.at(i++), "   COMETEPH  -  comet ephemeris for the amateur observer");
    i += 11;  // the rest of the report header
    expectPageHeader();
    expectBlocks(14, "901001");
    expectEmpty(8);
    expectPageHeader();
    expectBlocks(18, "901015");
    expectEmpty(8);
    expectPageHeader();
    expectBlocks(8, "901102");
    ASSERT_EQ(lines.at(i++), "\f");
    EXPECT_EQ(i, lines.size());
}

TEST(RetryLoops, EachLoopAsksAgainUntilAnAnswerFits) {
    ScratchDir dir;
    dir.write("NOCTAVIR.DAT", "73.5,45.5,1,\"Hilltop\",1\r\n");
    dir.write("taken.txt", "keep me\r\n");
    dir.write("report.txt", "old report\r\n");
    const std::string answers =
        "N\n"
        "F\nnone1.txt\nF\nnone2.txt\nF\nnone3.txt\n"   // three element files not found
        "K\nTest comet\n\n1992,4\n1992,4,1.25\n"        // a refused date, then the keyboard
        "0.5\n0.75\n90\n180\n60\n"
        "Y\ntaken.txt\nN\nsaved.txt\n"                  // the save name taken, then a new one
        "\n"
        "F\nreport.txt\nN\nreport2.txt\n"               // the report name taken, then a new one
        "1992,4,1\n1\n";
    const auto run = runPiped(dir.path(), answers);
    ASSERT_EQ(run.status, 0) << run.screen;
    const std::string fk = "Comet elements to be input from file or keyboard (F/K)? ";
    EXPECT_NE(run.screen.find("\n\n" + fk + "F\nFile name? none1.txt\nFile not found\n" + fk +
                              "F\nFile name? none2.txt\nFile not found\n" + fk +
                              "F\nFile name? none3.txt\nFile not found\n" + fk + "K\n"),
              std::string::npos)
        << run.screen;
    EXPECT_NE(run.screen.find("Perihelion date (YYYY,M,D)? 1992,4\n"
                              "Redo from start (a date is three numbers: YYYY,M,D, e.g. 1997,4,1)\n"
                              "Perihelion date (YYYY,M,D)? 1992,4,1.25\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("File name? taken.txt\nFile already exists. Overwrite (Y/N)? N\n"
                              "File name? saved.txt\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("taken.txt"), "keep me\r\n");
    EXPECT_EQ(dir.read("saved.txt"),
              "Test comet\r\n 2000.0000000\r\n1992\r\n 4\r\n 1.25000\r\n 0.5000000\r\n"
              "0.7500000\r\n 90.00000\r\n180.00000\r\n 60.00000\r\n");
    EXPECT_EQ(dir.read("report.txt"), "old report\r\n");
    EXPECT_NE(dir.read("report2.txt").find("   Comet Test comet    Perihelion date: 1992  4  1.25000"),
              std::string::npos);
}

TEST(RefusedAnswers, EveryKindOfQuestionRefusesWhatDoesNotFit) {
    ScratchDir dir;
    // Text questions take any answer but an unbalanced quoted one; number
    // questions refuse text; three-number questions refuse two numbers.
    const std::string answers =
        "\"Hill\"top\nHilltop\n"      // text question: text after the closing quote
        "W\n73,34\n73,34,5\n"          // three numbers
        "N\n45,30,0\n"
        "N\nabc\n-5\n"                 // hours or a zone name: other text refused
        "Y\n"
        "K\nComet\n\n1992,4,1\nabc\n0.5\n0.75\n90\n180\n60\nN\n"
        "\n\n"
        "1992,4,x\n1992,4,1\nmany\n1\n";
    const auto run = runPiped(dir.path(), answers);
    ASSERT_EQ(run.status, 0) << run.screen;
    EXPECT_NE(run.screen.find("Location? \"Hill\"top\nRedo from start\nLocation? Hilltop\n"),
              std::string::npos)
        << run.screen;
    EXPECT_NE(run.screen.find("(ddd,mm,ss)? 73,34\nRedo from start (three numbers: degrees,minutes,seconds)\n"
                              "      (ddd,mm,ss)? 73,34,5\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("Difference with UT (EASTERN US: -5 )? abc\nRedo from start (hours from UT such as "
                              "-5, or a zone name such as Europe/Paris)\nDifference with UT (EASTERN US: -5 )? -5\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("Perihelion distance? abc\nRedo from start\nPerihelion distance? 0.5\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("First day (YYYY,M,D)? 1992,4,x\n"
                              "Redo from start (a date is three numbers: YYYY,M,D, e.g. 1997,4,1)\n"),
              std::string::npos);
    EXPECT_NE(run.screen.find("How many days? many\nRedo from start\nHow many days? 1\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("NOCTAVIR.DAT").rfind("73.56805,45.5,", 0), 0u) << dir.read("NOCTAVIR.DAT");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Slips of a newcomer, each refused with its reason and typed again: the
// site, the saved elements and the report come out as from answers without
// a slip (the reviewed report of Borisov at Paris, whose site is read back
// from the file; typed, its header shows the parts as typed).
TEST(Slips, EachIsRefusedWithItsReasonAndTheRunEndsAsWithoutIt) {
    ScratchDir dir;
    const std::string typed =
        "Paris\nEast\n2,21,60\n2,21,0\nNorth\n91,0,0\n48,51,0\nyes\nEurope/Pariss\n1\nno\n"
        "K\n2I/Borisov\nJ2000\n2019,12,32.5\n2019,13,8.56458\n2019,12,8.56458\n0\n2.00652\n-3.3565\n3.3565\n"
        "209.12\n308.15\n44.053\nyes\nborisov.txt\n"
        "J2000\nF\nreport.txt\n2019,11,31\n2019,11,28.5\n2019,11,28\n8\n";
    auto run = runPiped(dir.path(), typed);
    ASSERT_EQ(run.status, 0) << run.screen;
    const std::string slips[] = {
        "(ddd,mm,ss)? 2,21,60\nRedo from start (seconds are below 60)\n      (ddd,mm,ss)? 2,21,0\n",
        "(dd,mm,ss) ? 91,0,0\nRedo from start (degrees of latitude are 90 at most)\n      (dd,mm,ss) ? 48,51,0\n",
        "Is this your time zone (Y/N)? yes\nDifference with UT (EASTERN US: -5 )? Europe/Pariss\n"
        "Redo from start (unknown time zone \"Europe/Pariss\")\nDifference with UT (EASTERN US: -5 )? 1\n",
        "Perihelion date (YYYY,M,D)? 2019,12,32.5\nRedo from start (December 2019 has 31 days: the day is 1 to 32 "
        "with its fraction)\nPerihelion date (YYYY,M,D)? 2019,13,8.56458\nRedo from start (a month is a whole "
        "number from 1 to 12)\nPerihelion date (YYYY,M,D)? 2019,12,8.56458\n",
        "Perihelion distance? 0\nRedo from start (a perihelion distance is above 0)\nPerihelion distance? 2.00652\n",
        "Eccentricity? -3.3565\nRedo from start (an eccentricity is 0 or more)\nEccentricity? 3.3565\n",
        "First day (YYYY,M,D)? 2019,11,31\nRedo from start (November 2019 has 30 days)\n"
        "First day (YYYY,M,D)? 2019,11,28.5\nRedo from start (the first day is a whole day, without a fraction)\n"
        "First day (YYYY,M,D)? 2019,11,28\n",
    };
    for (const std::string& slip : slips) EXPECT_NE(run.screen.find(slip), std::string::npos) << slip << run.screen;
    EXPECT_EQ(dir.read("NOCTAVIR.DAT"), "-2.35,48.85,-5,\"Paris\",0\r\n");
    EXPECT_EQ(dir.read("borisov.txt"), readFile(e2e::sourcePath("examples/borisov.txt")));
    const std::string reviewed = readFile(e2e::sourcePath("tests/e2e/expected/borisov_paris.txt"));
    // The site as typed and the site read back from its file (2.35 and 48.85
    // held a hair below) show the same seconds.
    EXPECT_EQ(dir.read("report.txt"), reviewed);

    // The stored site and the saved elements, with slips at the last questions.
    std::filesystem::remove(dir.file("report.txt"));
    run = runPiped(dir.path(), "no\nF\nborisov.txt\nJ2000\nF\nreport.txt\n2019,0,28\n2019,11,28\n8\n");
    ASSERT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(dir.read("report.txt"), reviewed);
}

// The answers file bench/README.md times, from the folder state it states: the
// example site and Encke copied in, no report yet.  A hundred years of days.
TEST(ExampleAnswers, TheTimedRunGoesThroughFromItsFolder) {
    ScratchDir dir;
    for (const char* name : {"NOCTAVIR.DAT", "encke_1990.txt"})
        dir.write(name, readFile(e2e::sourcePath(std::string("examples/") + name)));
    const auto run = runPiped(dir.path(), readFile(e2e::sourcePath("examples/answers.txt")));
    ASSERT_EQ(run.status, 0) << run.screen.substr(0, 2000);
    const std::string report = dir.read("encke-100-years.txt");
    EXPECT_NE(report.find("\r\n   900101 Mon EST "), std::string::npos);
    // 2089 December 31 is the 36525th day; nothing after it.
    const auto last = report.rfind("\r\n   8912");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(report.substr(last, 16), "\r\n   891231 Sat ");
    EXPECT_EQ(report.find("\r\n   900101", last), std::string::npos);
}

// A slip and then the end of the input: nothing is written, no report file
// is left, and the old site file stays.
TEST(Slips, EndOfInputAfterASlipWritesNothing) {
    const struct {
        const char* what;
        const char* answers;
    } cases[] = {
        {"latitude", "Y\nHere\nW\n73,30,0\nS\n90,30,0\n"},
        {"zone name", "Y\nHere\nE\n2,21,0\nN\n48,51,0\nN\nEurope/Pariss\n"},
        {"perihelion date", "N\nK\nX\n\n1997,2,30\n"},
        {"first day", "N\nK\nX\n\n1997,4,1\n1\n0.9\n0\n0\n0\nY\nx.txt\n\nF\nr.txt\n1997,2,30\n"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("NOCTAVIR.DAT", "73.5,45.5,1,\"Hilltop\",1\r\n");
        const auto run = runPiped(dir.path(), c.answers);
        EXPECT_EQ(run.status, 1) << c.what << run.screen;
        EXPECT_NE(run.screen.find("Redo from start ("), std::string::npos) << c.what << run.screen;
        EXPECT_EQ(dir.read("NOCTAVIR.DAT"), "73.5,45.5,1,\"Hilltop\",1\r\n") << c.what;
        EXPECT_FALSE(dir.exists("r.txt")) << c.what;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // The saved elements of the last case were complete before the slip.
        const std::size_t expected = std::string(c.what) == "first day" ? 2 : 1;
        EXPECT_EQ(names.size(), expected) << c.what;
    }
}

// A site file naming its zone: the report keeps that zone's clock, daylight
// saving by its own law.  Paris in July is UT+2 and in January UT+1, clock for
// clock the reports of those zone numbers without daylight saving; only the
// TZ column differs (CEST has four letters, so -DT; CET).
TEST(NamedZone, ParisClockIsTheZonesOwn) {
    const auto report = [](const std::string& site, const std::string& firstDay) {
        ScratchDir dir;
        dir.write("NOCTAVIR.DAT", site);
        const auto run = runPiped(dir.path(), "N\nF\n" + e2e::sourcePath("examples/neowise.txt") +
                                                  "\n\nF\nreport.txt\n" + firstDay + "\n3\n");
        EXPECT_EQ(run.status, 0) << run.screen;
        return dir.read("report.txt");
    };
    const std::string named = "-2.35,48.85,-5,\"Paris\",0,\"Europe/Paris\"\r\n";
    const struct {
        const char* firstDay;
        const char* zone;
        const char* label;
    } cases[] = {{"2020,7,10", "-6", "-DT"}, {"2021,1,10", "-5", "CET"}};
    for (const auto& c : cases) {
        std::string fixed = report("-2.35,48.85," + std::string(c.zone) + ",\"Paris\",0\r\n", c.firstDay);
        const std::string zoned = report(named, c.firstDay);
        for (std::size_t at = 0; (at = fixed.find(" -ST ", at)) != std::string::npos; at += 5)
            fixed.replace(at + 1, 3, c.label);
        EXPECT_EQ(zoned, fixed) << c.firstDay;
        EXPECT_NE(zoned.find(std::string(" ") + c.label + " "), std::string::npos);
    }
}

TEST(EndOfInput, NothingPipedPrintsTheBannerAndEndsWithStatusOne) {
    ScratchDir dir;
    const auto run = runPiped(dir.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.screen.rfind("   COMETEPH  -  comet ephemeris for the amateur observer\n\nLocation? ", 0), 0u)
        << run.screen;
    EXPECT_NE(run.screen.find("Input ended"), std::string::npos);
    EXPECT_EQ(run.screen.find('\x1b'), std::string::npos);
    EXPECT_FALSE(dir.exists("NOCTAVIR.DAT"));
}

}  // namespace
