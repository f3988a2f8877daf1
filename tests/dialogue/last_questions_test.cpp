// The last questions: the output equinox, the destination with its opening,
// the first day and the day count.
#include "dialogue/last_questions.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "../temp_dir.hpp"
#include "console/screen.hpp"
#include "report/text_sinks.hpp"

namespace {

using report::Destination;
using test_files::fileBytes;
using test_files::writeBytes;

class LastQuestions : public test_files::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        InTempDir::TearDown();
    }
    // The questions with the answers, then the destination's output
    // finished (the report file in place, the printer's spooler done).
    std::string run(const std::string& answers) {
        console::useTestConsole(answers);
        request = report::RunRequest{};
        dialogue::ChosenDestination chosen = dialogue::askLastQuestions(request);
        destination = chosen.destination;
        if (chosen.output) {
            EXPECT_TRUE(chosen.output->finish());
        }
        return console::takeTestOutput();
    }
    // A stand-in print spooler first on PATH.
    void fakePrinter(const std::string& script) {
        std::filesystem::create_directory("bin");
        writeBytes("bin/lp", "#!/bin/sh\n" + script + "\n");
        chmod("bin/lp", 0755);
        setenv("PATH", ((dir() / "bin").string() + ":" + savedPath_).c_str(), 1);
    }
    report::RunRequest request;
    report::ReportDestination destination;

private:
    std::string savedPath_;
};

TEST_F(LastQuestions, ScreenAnswersMakeTheRequest) {
    const std::string screen = run("\n\n1992,3,15\n3\n");
    EXPECT_EQ(screen,
              "\nEquinox of output coordinates (CR = 2000.0)? \n"
              "\nOutput to Screen, File or Printer (S/F/P)? \n"
              "\nFirst day (YYYY,M,D)? 1992,3,15\n"
              "How many days? 3\n");
    EXPECT_EQ(request.outputEquinox, 2000.0f);
    EXPECT_EQ(destination.kind, Destination::Screen);
    EXPECT_EQ(request.firstDay.year, 1992.0f);
    EXPECT_EQ(request.firstDay.month, 3.0f);
    EXPECT_EQ(request.firstDay.day, 15.0);
    EXPECT_EQ(request.dayCount, 3.0f);
}

TEST_F(LastQuestions, OutputEquinoxAnswers) {
    const struct {
        const char* answer;
        float equinox;
    } cases[] = {{"", 2000.0f},        {"1950", 1950.0f},      {"J2000", 2000.0f},     {"b1950.0", 1950.0f},
                 {"1000", 1000.0f},    {"3000", 3000.0f},      {"1992.25", 1992.25f},  {"Jx\n1950", 1950.0f},
                 {"999.9\n1950", 1950.0f}, {"3000.5\n1950", 1950.0f}, {"-1e39\n1950", 1950.0f}};  // refused: asked again
    for (const auto& c : cases) {
        run(std::string(c.answer) + "\ns\n1990,1,1\n1\n");
        EXPECT_EQ(request.outputEquinox, c.equinox) << c.answer;
    }
}

// An existing file is kept unless the user agrees; the one named is opened
// and created before the first day is asked.
TEST_F(LastQuestions, ReportFileAfterRefusingAnExistingOne) {
    writeBytes("old.rpt", "last night's report\r\n");
    const std::string screen = run("1950\nF\nold.rpt\nN\nnew.rpt\n1992,3,15\n3\n");
    EXPECT_EQ(fileBytes("old.rpt"), "last night's report\r\n");
    EXPECT_TRUE(std::filesystem::exists("new.rpt"));
    EXPECT_NE(screen.find("File already exists. Overwrite (Y/N)? N\nFile name? new.rpt\n"), std::string::npos)
        << screen;
    EXPECT_EQ(destination.kind, Destination::File);
    EXPECT_EQ(destination.fileName, "new.rpt");
}

// A destination that cannot be opened is named on one line and the
// destination question comes again.
TEST_F(LastQuestions, UnusableDestinationAsksAgain) {
    std::filesystem::create_directory("bin");
    const struct {
        const char* name;
        const char* answers;
        const char* message;
        const char* printerScript;  // nullptr: no spooler on PATH at all
    } cases[] = {
        {"missing directory", "F\nno-such-dir/r.txt\n", "Cannot create \"no-such-dir/r.txt\": No such file or directory",
         "cat >/dev/null"},
        {"no spooler", "P\n", "Cannot start the printer: the print spooler lp is not on PATH", nullptr},
        {"spooler fails at once", "p\n", "Cannot start the printer: lp ended with status 1", "exit 1"},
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
        EXPECT_EQ(screen.substr(messageStart, second - 1 - messageStart), c.message) << c.name;
        EXPECT_EQ(destination.kind, Destination::Screen) << c.name;
    }
}

// The printer is started while the questions are asked, so a spooler that
// is missing is known before the first day is typed.
TEST_F(LastQuestions, PrinterIsOpenedAtTheQuestion) {
    fakePrinter("cat > \"$(dirname \"$0\")/printed.txt\"");
    run("\nP\n1992,3,15\n3\n");
    EXPECT_EQ(destination.kind, Destination::Printer);
    EXPECT_TRUE(std::filesystem::exists("bin/printed.txt"));
}

}  // namespace
