// Whole runs of the program as a user runs it: answers piped in, in an
// empty directory, the screen transcript and the files compared.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "../e2e/run_helpers.hpp"
#include "../temp_dir.hpp"
#include "report/report_setup.hpp"
#include "site/site_file.hpp"
#include "site_examples.hpp"

namespace {

using test_files::fileBytes;
using test_files::writeBytes;
using dialogue_test::HILLTOP_ANSWERS;
using dialogue_test::HILLTOP_DISPLAY;
using dialogue_test::HILLTOP_RECORD;

const std::string KEYBOARD_ELEMENTS = "K\nExample\n\n1992,4,1.25\n0.5\n0.75\n90\n180\n60\nN\n";
const std::string REPORT_TO_FILE = "\nF\nreport.txt\n1992,3,15\n1\n";

class WholeRun : public test_files::InTempDir {
protected:
    // Runs the program here with the answers on standard input; returns its
    // exit status and leaves the screen in `screen`.
    int run(const std::string& answers) {
        const e2e::PipedRun piped = e2e::runPiped(dir().string(), answers);
        screen = piped.screen;
        return piped.status;
    }
    std::string screen;
    const std::string banner = std::string("   ") + report::BANNER + "\n\n";
};

TEST_F(WholeRun, FirstRunThenStoredSite) {
    ASSERT_EQ(run(HILLTOP_ANSWERS + KEYBOARD_ELEMENTS + REPORT_TO_FILE), 0) << screen;
    EXPECT_EQ(screen.rfind(banner + "Location? Hilltop\n", 0), 0u) << screen;
    EXPECT_EQ(fileBytes("NOCTAVIR.DAT"), HILLTOP_RECORD);
    // "End of program." on a row of its own, with no line end after it.
    const std::string end = "\nEnd of program.";
    ASSERT_GE(screen.size(), end.size());
    EXPECT_EQ(screen.substr(screen.size() - end.size()), end) << screen;

    // The report of the first run is kept only with the user's consent.
    ASSERT_EQ(run("N\n" + KEYBOARD_ELEMENTS + "\nF\nreport.txt\ny\n1992,3,15\n1\n"), 0) << screen;
    EXPECT_EQ(screen.rfind(banner + HILLTOP_DISPLAY + "N\n\n" +
                               "Comet elements to be input from file or keyboard (F/K)? K\n",
                           0),
              0u)
        << screen;
    EXPECT_EQ(fileBytes("NOCTAVIR.DAT"), HILLTOP_RECORD);
    // The report file starts with the header, banner first.
    const std::string report = fileBytes("report.txt");
    EXPECT_EQ(report.rfind(std::string("   ") + report::BANNER + "\r\n\r\n   Comet Example ", 0),
              0u)
        << report;
}

TEST_F(WholeRun, EndOfInputLeavesTheSiteFileAsItWas) {
    writeBytes("NOCTAVIR.DAT", HILLTOP_RECORD);
    EXPECT_NE(run("Y\nValley\nE\n2,21,0\nS\n"), 0);
    EXPECT_EQ(fileBytes("NOCTAVIR.DAT"), HILLTOP_RECORD);
    EXPECT_EQ(screen.find("End of program."), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename(), "NOCTAVIR.DAT");  // nothing left behind
}

// Only the first elements question follows an empty line.
TEST_F(WholeRun, MissingElementFilesThreeTimes) {
    writeBytes("NOCTAVIR.DAT", HILLTOP_RECORD);
    ASSERT_EQ(run("N\nF\nnone1\nF\nnone2\nF\nnone3\n" + KEYBOARD_ELEMENTS + REPORT_TO_FILE), 0)
        << screen;
    const std::string question = "Comet elements to be input from file or keyboard (F/K)? ";
    EXPECT_NE(screen.find("(Y/N)? N\n\n" + question + "F\nFile name? none1\nFile not found\n" +
                          question + "F\nFile name? none2\nFile not found\n" + question +
                          "F\nFile name? none3\nFile not found\n" + question + "K\n"),
              std::string::npos)
        << screen;
}

// A name that cannot be created for the report is named and the
// destination asked again; the typed elements are still there.
TEST_F(WholeRun, UnwritableReportFileAsksForTheDestinationAgain) {
    writeBytes("NOCTAVIR.DAT", HILLTOP_RECORD);
    ASSERT_EQ(run("N\n" + KEYBOARD_ELEMENTS + "\nF\nno-such-dir/report.txt\n" + "F\nreport.txt\n" +
                  "1992,3,15\n1\n"),
              0)
        << screen;
    EXPECT_NE(screen.find("File name? no-such-dir/report.txt\n"), std::string::npos);
    EXPECT_NE(fileBytes("report.txt").find("   Comet Example "), std::string::npos);
}

// A site file that cannot be replaced ends the run with a line naming it
// before the first site question, not after the whole site is typed; the
// old file stays as it was.
TEST_F(WholeRun, UnreplaceableSiteFileEndsTheRunBeforeTheQuestions) {
    const struct {
        const char* name;
        bool readOnlyFile;  // else: a directory under the site file's name
    } cases[] = {{"read-only site file", true}, {"directory named like the site file", false}};
    for (const auto& c : cases) {
        if (c.readOnlyFile && ::geteuid() == 0) continue;  // root writes any file
        std::filesystem::remove_all(site::SITE_FILE_NAME);
        if (c.readOnlyFile) {
            writeBytes(site::SITE_FILE_NAME, HILLTOP_RECORD);
            ::chmod(site::SITE_FILE_NAME, 0444);
        } else {
            std::filesystem::create_directory(site::SITE_FILE_NAME);
        }
        // With a directory there is no stored site to show or modify.
        const std::string modify = c.readOnlyFile ? "Y\n" : "";
        EXPECT_EQ(run(modify + HILLTOP_ANSWERS + KEYBOARD_ELEMENTS + REPORT_TO_FILE), 1) << c.name;
        EXPECT_EQ(screen.find("Location?"), std::string::npos) << c.name << screen;
        const std::string last = screen.substr(screen.rfind('\n', screen.size() - 2) + 1);
        EXPECT_NE(last.find("NOCTAVIR.DAT"), std::string::npos) << c.name << screen;
        if (c.readOnlyFile) {
            ::chmod(site::SITE_FILE_NAME, 0644);
            EXPECT_EQ(fileBytes(site::SITE_FILE_NAME), HILLTOP_RECORD) << c.name;
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(site::SITE_FILE_NAME)) << c.name;
        }
    }
}

}  // namespace
