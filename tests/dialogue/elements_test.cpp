#include "dialogue/elements.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include <string>

#include "console/screen.hpp"
#include "dialogue/questions.hpp"
#include "elements/mpc_line.hpp"
#include "../elements/excerpt.hpp"
#include "../temp_dir.hpp"

#include "../example_comets.hpp"

namespace {

using test_files::fileBytes;
using test_files::writeBytes;

const std::string EXAMPLE_FILE =
    "Example\r\n"
    " 2000.0000000\r\n"
    "1992\r\n"
    " 4\r\n"
    " 1.25000\r\n"
    " 0.5000000\r\n"
    "0.7500000\r\n"
    " 90.00000\r\n"
    "180.00000\r\n"
    " 60.00000\r\n";

// The example's elements typed after the name and the equinox answer.
const std::string EXAMPLE_NUMBERS = "1992,4,1.25\n0.5\n0.75\n90\n180\n60\n";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ElementsDialogue : public test_files::InTempDir {
protected:
    std::string run(const std::string& answers) {
        console::useTestConsole(answers);
        elements = dialogue::runElementsDialogue();
        return console::takeTestOutput();
    }
    // The screen of a run that ends with its input, in the midst of a question.
    std::string runToEnd(const std::string& answers) {
        console::useTestConsole(answers);
        EXPECT_THROW(dialogue::runElementsDialogue(), dialogue::Stopped);
        return console::takeTestOutput();
    }
    orbit::CometElements elements;
};

TEST_F(ElementsDialogue, SavedExampleIsTheTenLineFile) {
    const std::string screen = run("K\nExample\n\n" + EXAMPLE_NUMBERS + "Y\nexample.txt\n");
    EXPECT_EQ(fileBytes("example.txt"), EXAMPLE_FILE) << screen;
    EXPECT_EQ(screen.find("File already exists"), std::string::npos);
}

void expectElements(const orbit::CometElements& got, const orbit::CometElements& want) {
    EXPECT_EQ(got.cometName, want.cometName);
    EXPECT_EQ(got.elementEquinox, want.elementEquinox);
    EXPECT_EQ(got.periYear, want.periYear);
    EXPECT_EQ(got.periMonth, want.periMonth);
    EXPECT_EQ(got.periDay, want.periDay);
    EXPECT_EQ(got.periDistance, want.periDistance);
    EXPECT_EQ(got.eccentricity, want.eccentricity);
    EXPECT_EQ(got.periArgument, want.periArgument);
    EXPECT_EQ(got.ascNode, want.ascNode);
    EXPECT_EQ(got.inclination, want.inclination);
}

// The example file, a real comet's file (2P/Encke, 1990 return, from a
// published worked example) and a hand-made one on a single line.
TEST_F(ElementsDialogue, ElementFilesRead) {
    const struct {
        std::string bytes;
        orbit::CometElements elements;
    } cases[] = {
        {EXAMPLE_FILE, {"Example", 2000, 1992, 4, 1.25, 0.5, 0.75, 90, 180, 60, {}, {}, {}}},
        {test_comets::ENCKE_1990_FILE, test_comets::encke1990()},
        {"Hand-made, 1950, 1986,2 ,9.43867,.5870992,.9672725,111.84658,58.14397,162.23932",
         {"Hand-made", 1950, 1986, 2, 9.43867, 0.5870992, 0.9672725, 111.84658, 58.14397,
          162.23932, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        writeBytes("comet.txt", c.bytes);
        const std::string screen = run("F\ncomet.txt\n");
        EXPECT_EQ(screen,
                  "Comet elements to be input from file or keyboard (F/K)? F\n"
                  "File name? comet.txt\n");
        expectElements(elements, c.elements);
    }
}

// Saving rounds each value to its picture, and reading gives the rounded value.
TEST_F(ElementsDialogue, SavedValuesAreRoundedAndReadBackSo) {
    run("K\nHalley\n1950\n1986,2,9.438671\n0.58709923\n0.96727254\n111.846584\n58.143966\n"
        "162.239324\ny\nhalley.txt\n");
    EXPECT_EQ(fileBytes("halley.txt"),
              "Halley\r\n 1950.0000000\r\n1986\r\n 2\r\n 9.43867\r\n 0.5870992\r\n0.9672725\r\n"
              "111.84658\r\n 58.14397\r\n162.23932\r\n");
    run("F\nhalley.txt\n");
    expectElements(elements, {"Halley", 1950, 1986, 2, 9.43867, 0.5870992, 0.9672725,
                                    111.84658, 58.14397, 162.23932, {}, {}, {}});
}

TEST_F(ElementsDialogue, TooWideValueIsWrittenBehindPercent) {
    run("K\nFar\n\n2020,1,1\n123.4\n1\n0\n0\n0\nY\nfar.txt\n");
    EXPECT_EQ(fileBytes("far.txt"),
              "Far\r\n 2000.0000000\r\n2020\r\n 1\r\n 1.00000\r\n%123.4000000\r\n1.0000000\r\n"
              "  0.00000\r\n  0.00000\r\n  0.00000\r\n");
}

// An equinox is a year from 1000 to 3000, alone or after J or B; any other
// answer is refused with the reason and the question comes again.
TEST_F(ElementsDialogue, EquinoxAnswers) {
    const struct {
        const char* answer;
        float equinox;
        bool refused;
    } cases[] = {{"", 2000.0f, false},        {"   ", 2000.0f, false},    {"1950", 1950.0f, false},
                 {"B1950", 1950.0f, false},   {"j2000.5", 2000.5f, false}, {"2000.5", 2000.5f, false},
                 {"J.5\n1950", 1950.0f, true}, {"B\n1950", 1950.0f, true}, {"B 1950\n1950", 1950.0f, true},
                 {"Jan\n1950", 1950.0f, true}, {"abc\n1950", 1950.0f, true}, {"29P\n1950", 1950.0f, true},
                 {"1950x\n1950", 1950.0f, true}, {"99999\n1950", 1950.0f, true}, {"1e40\n1950", 1950.0f, true}};
    for (const auto& c : cases) {
        const std::string screen = run(std::string("K\nX\n") + c.answer + "\n" + EXAMPLE_NUMBERS + "N\n");
        EXPECT_EQ(elements.elementEquinox, c.equinox) << '"' << c.answer << '"';
        EXPECT_EQ(count(screen, "Redo from start (an equinox is a year from 1000 to 3000, such as 2000, J2000 or B1950)"),
                  c.refused ? 1u : 0u)
            << '"' << c.answer << '"';
    }
}

// Only the first 28 characters of a typed name are kept; a character is
// never split.  A name from a file is taken whole.
TEST_F(ElementsDialogue, NameCutAtTheKeyboardOnly) {
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"},
        {"Short", "Short"},
        {std::string(27, 'a') + "\xC3\xA9" + "b", std::string(27, 'a') + "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        run("K\n" + c.typed + "\n\n" + EXAMPLE_NUMBERS + "N\n");
        EXPECT_EQ(elements.cometName, c.kept);
    }
    const std::string longName = "A hand-made name well beyond twenty-eight characters";
    writeBytes("hand.txt", longName + ",2000,1992,4,1.25,0.5,0.75,90,180,60\r\n");
    run("F\nhand.txt\n");
    EXPECT_EQ(elements.cometName, longName);
    EXPECT_EQ(elements.inclination, 60.0);
}

// A name with a comma, or no name at all, is saved in quotes so that it
// reads back as one item; any other name stands as it is.
TEST_F(ElementsDialogue, NamesSurviveTheFile) {
    const struct {
        const char* typed;
        const char* stored;
        const char* line1;
    } cases[] = {
        {"\"C/1995 O1, Hale-Bopp\"", "C/1995 O1, Hale-Bopp", "\"C/1995 O1, Hale-Bopp\""},
        {"", "", "\"\""},
        {"C/2020 F3 (NEOWISE)", "C/2020 F3 (NEOWISE)", "C/2020 F3 (NEOWISE)"},
    };
    for (const auto& c : cases) {
        run(std::string("K\n") + c.typed + "\n\n" + EXAMPLE_NUMBERS + "Y\nname.txt\ny\n");
        EXPECT_EQ(elements.cometName, c.stored);
        const std::string bytes = fileBytes("name.txt");
        EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), c.line1);
        run("F\nname.txt\n");
        EXPECT_EQ(elements.cometName, c.stored);
        EXPECT_EQ(elements.inclination, 60.0) << c.typed;
    }
}

// Every file that gives no elements is named on one line, with the bell,
// and the elements question follows again, with no empty line in between:
// "File not found" for a missing file, the reason for one that is there.
TEST_F(ElementsDialogue, UnreadableFilesAskAgain) {
    writeBytes("short.txt", "Example\r\n 2000.0000000\r\n1992\r\n 4\r\n");
    writeBytes("text.txt", "Example\r\nyear two thousand\r\n1992\r\n4\r\n1.25\r\n.5\r\n.75\r\n"
                           "90\r\n180\r\n60\r\n");
    std::string screen =
        run("F\nnone1\nF\nshort.txt\nF\ntext.txt\nk\nTyped\n\n" + EXAMPLE_NUMBERS + "N\n");
    std::erase(screen, '\a');  // the bell, where the screen shows it
    const std::string question = "Comet elements to be input from file or keyboard (F/K)? ";
    EXPECT_EQ(screen.substr(0, screen.find("Comet name? ")),
              question + "F\nFile name? none1\nFile not found\n" +
              question + "F\nFile name? short.txt\n"
              "File \"short.txt\" is not an element file: it has 4 items, an element file has 10\n" +
              question + "F\nFile name? text.txt\n"
              "File \"text.txt\" is not an element file: line 2 is text where a number belongs\n" +
              question + "k\n");
    EXPECT_EQ(elements.cometName, "Typed");
}

// A file of comet lines holding one comet gives it at once, its values as
// the line writes them, H and k included; the lines that are not comet
// lines are counted on one line.
TEST_F(ElementsDialogue, OneCometOfCometLines) {
    const auto lines = excerpt::lines();
    writeBytes("pons.txt", "not a comet line\r\n" + lines[11] + "\r\n\r\n" + lines[11].substr(0, 60) + "\r\n");
    const std::string screen = run("F\npons.txt\n");
    EXPECT_EQ(screen,
              "Comet elements to be input from file or keyboard (F/K)? F\n"
              "File name? pons.txt\n"
              "2 lines are not comet lines; the first, line 1: " +
                  elements::faultText(elements::readCometLine("not a comet line").fault) + "\n");
    expectElements(elements, {"12P/Pons-Brooks", 2000, 2024, 4, 21.1686, 0.781434, 0.954716, 199.0208,
                              255.8599, 74.1798, {}, {}, {}});
    EXPECT_EQ(elements.absoluteMagnitude, 5.0);
    EXPECT_EQ(elements.slopeParameter, 6.0);
}

// Several comets: the question until one answer names one comet; several
// matches are listed (ten at most), none is said, and an empty answer goes
// back to the file name.
TEST_F(ElementsDialogue, CometQuestion) {
    const std::string fragments =
        "  141P         141P/Machholz\n"
        "  141P-A       141P-A/Machholz\n"
        "  141P-D       141P-D/Machholz\n"
        "  141P-H       141P-H/Machholz\n"
        "  141P-I       141P-I/Machholz\n";
    const std::string screen = run("F\n" + excerpt::path() + "\nmachholz\nWirtanen\n  \n" + excerpt::path() +
                                   "\n2\n  141p-D \n");
    EXPECT_EQ(screen,
              "Comet elements to be input from file or keyboard (F/K)? F\n"
              "File name? " + excerpt::path() + "\n"
              "Comet (designation or name)? machholz\n"
              "5 comets match:\n" + fragments +
              "Comet (designation or name)? Wirtanen\n"
              "No comet of the file matches \"Wirtanen\"\n"
              "Comet (designation or name)?   \n"
              "File name? " + excerpt::path() + "\n"
              "Comet (designation or name)? 2\n"
              "11 comets match:\n"
              "  A/2019 T1    A/2019 T1\n"
              "  C/2017 K2    C/2017 K2 (PANSTARRS)\n"
              "  C/2021 A1    C/2021 A1 (Leonard)\n"
              "  C/2022 E3    C/2022 E3 (ZTF)\n"
              "  C/2023 A3    C/2023 A3 (Tsuchinshan-ATLAS)\n"
              "  C/2024 G3    C/2024 G3 (ATLAS)\n"
              "  P/2024 R3    P/2024 R3 (PANSTARRS)\n"
              "  C/2025 R3    C/2025 R3 (PANSTARRS)\n"
              "  2P           2P/Encke\n"
              "  29P          29P/Schwassmann-Wachmann\n"
              "  and 1 more\n"
              "Comet (designation or name)?   141p-D \n");
    expectElements(elements, {"141P-D/Machholz", 2000, 2026, 5, 18.6080, 0.806866, 0.736786, 242.1852,
                              153.2197, 13.8342, {}, {}, {}});
}

// Comets first designated as minor planets are listed and chosen under
// those designations.
TEST_F(ElementsDialogue, MinorPlanetStyleDesignationsAreAskedFor) {
    const std::string path = excerpt::minorPlanetStylePath();
    const std::string screen = run("F\n" + path + "\nP/\n2014 UN271\n");
    EXPECT_EQ(screen, "Comet elements to be input from file or keyboard (F/K)? F\n"
                      "File name? " + path + "\n"
                      "Comet (designation or name)? P/\n"
                      "2 comets match:\n"
                      "  P/2017 TW13  P/2017 TW13\n"
                      "  P/1999 XN120 P/1999 XN120\n"
                      "Comet (designation or name)? 2014 UN271\n");
    EXPECT_EQ(elements.cometName, "C/2014 UN271 (Bernardinelli-Bernstein)");
    EXPECT_EQ(elements.periDistance, 10.9499);
}

// Files that are neither kind: the reason and the elements question again,
// never "File not found", never a comet question.
TEST_F(ElementsDialogue, HostileFilesAreNamedWithTheReason) {
    std::filesystem::create_directory("folder");
    const std::string comet = excerpt::lines()[11];
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {std::string(1 << 20, '\0'), "is not an element file: line 1 is longer than any item"},
        {std::string("\x7f" "ELF\x02\x01\x01\0\0\0\n\x03\0>\0,\x01", 16), "is not an element file: line 2 is text where a number belongs"},
        // Comet lines, all broken: the first broken line's field and columns.
        {comet.substr(0, 60) + "\n" + comet.substr(0, 40) + "\n",
         "holds no comet: 2 lines are not comet lines; the first, line 1: ascending node (columns 62-69) is cut "
         "off: the line ends at column 60"},
        {excerpt::withColumns(comet, 31, "abcdefghi") + "\n",
         "holds no comet: 1 line is not a comet line, line 1: perihelion distance (columns 31-39) \"abcdefghi\" is "
         "not a number"},
    };
    for (const auto& c : cases) {
        writeBytes("hostile.txt", c.bytes);
        std::string screen = runToEnd("F\nhostile.txt\nF\nfolder\n");
        std::erase(screen, '\a');
        EXPECT_EQ(screen, "Comet elements to be input from file or keyboard (F/K)? F\n"
                          "File name? hostile.txt\n"
                          "File \"hostile.txt\" " + std::string(c.reason) + "\n"
                          "Comet elements to be input from file or keyboard (F/K)? F\n"
                          "File name? folder\n"
                          "File \"folder\" is a directory\n"
                          "Comet elements to be input from file or keyboard (F/K)? ");
    }
}

// An existing file is overwritten only after Y or y; otherwise another name.
TEST_F(ElementsDialogue, ExistingFileAsksBeforeOverwriting) {
    writeBytes("old.txt", "keep me\r\n");
    const std::string screen =
        run("K\nExample\n\n" + EXAMPLE_NUMBERS + "Y\nold.txt\nN\nold.txt\nY.\nnew.txt\n");
    EXPECT_EQ(count(screen, "File already exists. Overwrite (Y/N)? "), 2u) << screen;
    EXPECT_EQ(fileBytes("old.txt"), "keep me\r\n");
    EXPECT_EQ(fileBytes("new.txt"), EXAMPLE_FILE);

    run("K\nExample\n\n" + EXAMPLE_NUMBERS + "yes\nold.txt\n Yes \n");
    EXPECT_EQ(fileBytes("old.txt"), EXAMPLE_FILE);
}

// A name that cannot be written is reported on one line and asked again:
// the typed elements are not lost.
TEST_F(ElementsDialogue, UnwritableSaveNameAsksAgain) {
    const std::string screen =
        run("K\nExample\n\n" + EXAMPLE_NUMBERS + "Y\nno-such-dir/x.txt\nsaved.txt\n");
    const auto first = screen.find("File name? no-such-dir/x.txt\n");
    ASSERT_NE(first, std::string::npos) << screen;
    const auto messageEnd = screen.find('\n', first + 29);
    ASSERT_NE(messageEnd, std::string::npos);
    const std::string message = screen.substr(first + 29, messageEnd - first - 29);
    EXPECT_NE(message.find("no-such-dir/x.txt"), std::string::npos) << message;
    EXPECT_EQ(screen.compare(messageEnd + 1, 11, "File name? "), 0) << screen;
    EXPECT_EQ(fileBytes("saved.txt"), EXAMPLE_FILE);
}

// A save that fails half-way (here: files may hold only 10 bytes) stops the
// run with one line naming the file, and leaves no truncated element file
// behind to be read as a good one later.
TEST_F(ElementsDialogue, FailedSaveStopsTheRunAndLeavesNoPartFile) {
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit tenBytes;
            tenBytes.rlim_cur = tenBytes.rlim_max = 10;
            setrlimit(RLIMIT_FSIZE, &tenBytes);
            try {
                run("K\nExample\n\n" + EXAMPLE_NUMBERS + "Y\npart.txt\nsaved.txt\n");
            } catch (const dialogue::Stopped& stopped) {
                // The limit holds for the test's own output too: the verdict is the status.
                const bool named = stopped.stop.message.rfind("Cannot write \"part.txt\": ", 0) == 0;
                std::exit(named ? stopped.stop.status : 2);
            }
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(std::filesystem::exists("part.txt"));
    EXPECT_FALSE(std::filesystem::exists("saved.txt"));  // no second name is asked
}

// The probe leaves "Y" for a new file and asks for an existing one.
TEST_F(ElementsDialogue, FileExistsCheck) {
    writeBytes("there.txt", "x");
    const struct {
        const char* name;
        const char* answers;
        const char* result;
        bool asked;
    } cases[] = {
        {"missing.txt", "", "Y", false},
        {"no-such-dir/missing.txt", "", "Y", false},
        {"there.txt", "n\n", "n", true},
        {"there.txt", "Y\n", "Y", true},
    };
    for (const auto& c : cases) {
        console::useTestConsole(c.answers);
        const std::string answer = dialogue::overwriteAnswer(c.name);
        const std::string screen = console::takeTestOutput();
        EXPECT_EQ(answer, c.result) << c.name;
        EXPECT_EQ(screen.find("File already exists. Overwrite (Y/N)? ") != std::string::npos,
                  c.asked)
            << c.name;
    }
    EXPECT_EQ(fileBytes("there.txt"), "x");
}

}  // namespace
