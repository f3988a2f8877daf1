// Comets taken from a file of one-line comet elements, in the dialogue and
// by `cometeph elements`: the report from the catalogue line is the report
// from the element file holding the same values, byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "elements/catalogue.hpp"
#include "run_helpers.hpp"

namespace {

using e2e::runPiped;
using e2e::ScratchDir;

const std::string EXCERPT = e2e::sourcePath("tests/elements/CometEls-excerpt.txt");
const std::string HILLTOP = "73.5,45.5,1,\"Hilltop\",1\r\n";

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct CommandRun {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// `cometeph ARGS...` in the directory, without input.
CommandRun runCommand(const ScratchDir& dir, const std::vector<std::string>& args) {
    std::string script = "cd ";
    script += shellQuote(dir.path());
    script += " && ";
    script += shellQuote(e2e::programPath());
    for (const std::string& a : args) {
        script += ' ';
        script += shellQuote(a);
    }
    script += " </dev/null >.out 2>.err";
    const int status = std::system(script.c_str());
    CommandRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = dir.read(".out");
    run.err = dir.read(".err");
    return run;
}

// The report file of a piped dialogue at Hilltop: the elements answers,
// then three days from the first day to a file.
std::string reportOf(const ScratchDir& dir, const std::string& elementAnswers, const std::string& firstDay) {
    dir.write("NOCTAVIR.DAT", HILLTOP);
    std::filesystem::remove(dir.file("report.txt"));
    const auto run = runPiped(dir.path(), "N\nF\n" + elementAnswers + "\n\nF\nreport.txt\n" + firstDay + "\n3\n");
    EXPECT_EQ(run.status, 0) << run.screen;
    return dir.read("report.txt");
}

struct ExcerptComet {
    std::string designation;
    std::string firstDay;  // the perihelion day, whole
};

std::vector<ExcerptComet> excerptComets() {
    std::vector<ExcerptComet> comets;
    const auto catalogue = elements::readCatalogueFile(EXCERPT);
    if (!catalogue) return comets;
    for (const auto& c : catalogue->comets) {
        const auto& e = c.entry.elements;
        comets.push_back({c.entry.designation, std::to_string(int(e.periYear)) + "," +
                                                   std::to_string(int(e.periMonth)) + "," +
                                                   std::to_string(int(std::floor(e.periDay)))});
    }
    return comets;
}

// Every comet of the real file, near perihelion: the comet question's
// answer in the dialogue and the element file that `cometeph elements`
// writes for it give the same report.
TEST(CatalogueRuns, ReportFromTheLineIsTheReportFromTheConvertedFile) {
    const auto comets = excerptComets();
    ASSERT_EQ(comets.size(), 25u);
    for (const ExcerptComet& c : comets) {
        ScratchDir dir;
        const CommandRun converted = runCommand(dir, {"elements", "--comet", c.designation, EXCERPT, "--output", "comet.txt"});
        ASSERT_EQ(converted.status, 0) << c.designation << converted.err;
        const std::string fromLine = reportOf(dir, EXCERPT + "\n" + c.designation, c.firstDay);
        const std::string fromFile = reportOf(dir, "comet.txt", c.firstDay);
        EXPECT_NE(fromLine.find("Comet "), std::string::npos) << c.designation;
        EXPECT_EQ(fromLine, fromFile) << c.designation;
        EXPECT_EQ(fromLine.find("ERROR"), std::string::npos) << c.designation;
    }
}

// Ten lines typed by hand from the catalogue lines of 12P (with LF) and of
// the interstellar 3I (hyperbolic, retrograde; with CR LF) give the
// catalogue's report too.
TEST(CatalogueRuns, ReportFromTheLineIsTheReportFromAHandWrittenFile) {
    const struct {
        const char* designation;
        const char* file;
        const char* firstDay;
    } cases[] = {
        {"12P", "12P/Pons-Brooks\n2000\n2024\n4\n21.1686\n0.781434\n0.954716\n199.0208\n255.8599\n74.1798\n",
         "2024,4,20"},
        {"3i", "3I/ATLAS\r\n2000.0\r\n2025\r\n10\r\n29.4827\r\n1.356487\r\n6.139686\r\n128.0071\r\n"
               "322.1547\r\n175.1129\r\n",
         "2025,10,28"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("hand.txt", c.file);
        const std::string fromLine = reportOf(dir, EXCERPT + "\n" + c.designation, c.firstDay);
        EXPECT_NE(fromLine.find("Comet "), std::string::npos) << c.designation;
        EXPECT_EQ(fromLine, reportOf(dir, "hand.txt", c.firstDay)) << c.designation;
    }
}

// The conversion writes the ten lines the save question writes for the
// same values typed, then H and k.
TEST(CatalogueRuns, ConversionWritesWhatTheSaveQuestionWrites) {
    ScratchDir dir;
    dir.write("NOCTAVIR.DAT", HILLTOP);
    const auto saved = runPiped(dir.path(), "N\nK\n12P/Pons-Brooks\n\n2024,4,21.1686\n0.781434\n0.954716\n"
                                            "199.0208\n255.8599\n74.1798\nY\ntyped.txt\n\nF\nreport.txt\n2024,4,20\n1\n");
    ASSERT_EQ(saved.status, 0) << saved.screen;
    const CommandRun converted = runCommand(dir, {"elements", "--comet", "pons", EXCERPT});
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, "");
    EXPECT_EQ(converted.out, dir.read("typed.txt") + "  5.00,  6.00\r\n");
}

// The list: one comet a line, several solutions said, the malformed lines
// counted once on standard error.
TEST(CatalogueRuns, ListNamesEachCometOnce) {
    ScratchDir dir;
    // An older solution for 2P before the excerpt's own line (its values made up for the test).
    const std::string encke2017 =
        "0002P         2017 03 10.0908  0.335918  0.848326  186.5461  334.5712   11.7810  20170301  11.5  6.0  "
        "2P/Encke                                                 MPC 75021";
    const std::string encke2027 =
        "0002P         2027 02 10.2378  0.338838  0.847233  187.2802  334.0174   11.3469  20260103  11.5  6.0  "
        "2P/Encke                                                 MPEC 2025-XC7";
    const std::string pons =
        "0012P         2024 04 21.1686  0.781434  0.954716  199.0208  255.8599   74.1798  20260103   5.0  6.0  "
        "12P/Pons-Brooks                                          MPEC 2025-XC7";
    dir.write("cat.txt", encke2017 + "\r\n" + pons + "\r\n" + pons.substr(0, 50) + "\r\n" + encke2027 + "\r\n");
    const CommandRun list = runCommand(dir, {"elements", "--list", "cat.txt"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out,
              "2P            2P/Encke                                    2027  2 10.23780  q  0.3388380"
              "  epoch 2026-01-03  (2 solutions in the file, the last one kept)\n"
              "12P           12P/Pons-Brooks                             2024  4 21.16860  q  0.7814340"
              "  epoch 2026-01-03\n");
    EXPECT_EQ(list.err.rfind("cometeph: 1 line is not a comet line, line 3: ", 0), 0u) << list.err;
    EXPECT_EQ(std::count(list.err.begin(), list.err.end(), '\n'), 1);
}

// Refusals: one line on standard error, status 2 for what was asked, 1 for
// a file that cannot be used; no output file is left by a refusal.
TEST(CatalogueRuns, ElementsCommandRefusals) {
    ScratchDir dir;
    dir.write("prose.txt", "Dear observer,\nhere are the elements.\n");
    dir.write("ten.txt", "Example\r\n2000\r\n1992\r\n4\r\n1.25\r\n.5\r\n.75\r\n90\r\n180\r\n60\r\n");
    std::filesystem::create_directory(dir.file("folder"));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string line;
    } cases[] = {
        {{"elements", EXCERPT}, 2, "cometeph: --comet: give --comet TEXT or --list\n"},
        {{"elements", "--list", "--comet", "2P", EXCERPT}, 2, "cometeph: --comet: give --comet or --list, not both\n"},
        {{"elements", "--list", EXCERPT, "--output", "out.txt"}, 2,
         "cometeph: --output: only with --comet; --list writes to standard output\n"},
        {{"elements", "--comet", "Wirtanen", EXCERPT, "--output", "out.txt"}, 2,
         "cometeph: --comet: no comet of the file matches \"Wirtanen\"\n"},
        {{"elements", "--comet", "schwassmann", EXCERPT, "--output", "out.txt"}, 2,
         "cometeph: --comet: \"schwassmann\" matches 3 comets: 29P (Schwassmann-Wachmann), "
         "73P (Schwassmann-Wachmann), 73P-BT (Schwassmann-Wachmann)\n"},
        {{"elements", "--comet", "Encek", EXCERPT, "--output", "out.txt"}, 2,
         "cometeph: --comet: no comet of the file matches \"Encek\"; did you mean 2P (Encke)?\n"},
        {{"elements", "--comet", "2", EXCERPT}, 2,
         "cometeph: --comet: \"2\" matches 11 comets: A/2019 T1, C/2017 K2 (PANSTARRS), "
         "C/2021 A1 (Leonard), C/2022 E3 (ZTF), C/2023 A3 (Tsuchinshan-ATLAS), "
         "C/2024 G3 (ATLAS), P/2024 R3 (PANSTARRS), C/2025 R3 (PANSTARRS), "
         "2P (Encke), 29P (Schwassmann-Wachmann) and 1 more\n"},
        {{"elements", "--comet", "2P", "missing.txt", "--output", "out.txt"}, 1,
         "cometeph: File \"missing.txt\" not found\n"},
        {{"elements", "--comet", "2P", "folder", "--output", "out.txt"}, 1,
         "cometeph: File \"folder\" is a directory\n"},
        {{"elements", "--comet", "2P", "prose.txt", "--output", "out.txt"}, 1,
         "cometeph: File \"prose.txt\" is not an element file: line 2 is text where a number belongs\n"},
        {{"elements", "--comet", "2P", "ten.txt", "--output", "out.txt"}, 1,
         "cometeph: File \"ten.txt\" is an element file already, not comet lines\n"},
        {{"elements", "--comet", "2P", EXCERPT, "--output", "folder"}, 1, "cometeph: Cannot create \"folder\": "},
        {{"elements", "--comet", "2P", EXCERPT, "--output", ""}, 2,
         "cometeph: --output: a file name or - (standard output) is expected\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = runCommand(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.line;
        EXPECT_EQ(run.err.substr(0, c.line.size()), c.line);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "") << c.line;
        EXPECT_FALSE(dir.exists("out.txt")) << c.line;
    }
}

// An output file that is there is replaced whole.
TEST(CatalogueRuns, OutputReplacesTheOldFile) {
    ScratchDir dir;
    dir.write("encke.txt", std::string(5000, 'x'));
    const CommandRun run = runCommand(dir, {"elements", "--comet", "2p/encke", EXCERPT, "--output", "encke.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(dir.read("encke.txt"),
              "2P/Encke\r\n 2000.0000000\r\n2027\r\n 2\r\n10.23780\r\n 0.3388380\r\n0.8472330\r\n187.28020\r\n"
              "334.01740\r\n 11.34690\r\n 11.50,  6.00\r\n");
}

}  // namespace
