#include "elements/element_source.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "../temp_dir.hpp"
#include "excerpt.hpp"

namespace {

using elements::ElementSource;
using elements::openElementSource;

class ElementSourceFiles : public test_files::InTempDir {};

// The example element file, CR LF, as the save question writes it.
const std::string EXAMPLE =
    "Example\r\n 2000.0000000\r\n1992\r\n 4\r\n 1.25000\r\n 0.5000000\r\n0.7500000\r\n"
    " 90.00000\r\n180.00000\r\n 60.00000\r\n";

TEST_F(ElementSourceFiles, TenItemsAreTheElementsAndTwelveAddTheMagnitude) {
    test_files::writeBytes("ten.txt", EXAMPLE);
    const ElementSource ten = openElementSource("ten.txt");
    ASSERT_EQ(ten.kind, ElementSource::ElementFile);
    EXPECT_EQ(ten.elements.cometName, "Example");
    EXPECT_EQ(ten.elements.periYear, 1992.0f);
    EXPECT_EQ(ten.elements.periDay, 1.25);
    EXPECT_EQ(ten.elements.inclination, 60.0);
    EXPECT_FALSE(ten.elements.absoluteMagnitude);
    EXPECT_FALSE(ten.elements.slopeParameter);

    test_files::writeBytes("twelve.txt", EXAMPLE + " 11.50,  4.00\r\n");
    const ElementSource twelve = openElementSource("twelve.txt");
    ASSERT_EQ(twelve.kind, ElementSource::ElementFile);
    EXPECT_EQ(twelve.elements.absoluteMagnitude, 11.5);
    EXPECT_EQ(twelve.elements.slopeParameter, 4.0);

    // Whatever else follows the ten items is left unread, as it always was.
    for (const std::string tail : {"notes\r\n", "11.5\r\n", "11.5,text\r\n"}) {
        test_files::writeBytes("tail.txt", EXAMPLE + tail);
        const ElementSource read = openElementSource("tail.txt");
        ASSERT_EQ(read.kind, ElementSource::ElementFile) << tail;
        EXPECT_FALSE(read.elements.absoluteMagnitude) << tail;
    }
}

TEST_F(ElementSourceFiles, CometLinesAreTheCatalogueWithItsMalformedLinesCounted) {
    const auto lines = excerpt::lines();
    test_files::writeBytes("one.txt", lines[3] + "\n");
    const ElementSource one = openElementSource("one.txt");
    ASSERT_EQ(one.kind, ElementSource::CometLines);
    EXPECT_EQ(one.catalogue.comets.size(), 1u);

    test_files::writeBytes("all.txt", excerpt::fileText() + "garbage\n");
    const ElementSource all = openElementSource("all.txt");
    ASSERT_EQ(all.kind, ElementSource::CometLines);
    EXPECT_EQ(all.catalogue.comets.size(), 25u);
    EXPECT_EQ(all.catalogue.counts.malformed, 1u);
    EXPECT_EQ(all.catalogue.counts.firstMalformedLine, 26u);
}

TEST_F(ElementSourceFiles, NeitherGivesTheReason) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"empty", "", "is not an element file: it is empty"},
        {"blank lines", "\r\n  \r\n", "is not an element file: it is empty"},
        {"too short", "Example\r\n2000\r\n1992\r\n4\r\n", "is not an element file: it has 4 items, an element file has 10"},
        {"one item", "Example\r\n", "is not an element file: it has 1 item, an element file has 10"},
        {"a letter for the month", "Example\r\n2000\r\n1992\r\nApril\r\n1.25\r\n.5\r\n.75\r\n90\r\n180\r\n60\r\n",
         "is not an element file: line 4 is text where a number belongs"},
        {"items on one line, LF", "Example,2000,1992\n4,1.25,x,.75\n", "is not an element file: line 2 is text where a number belongs"},
        {"a quoted name holding commas", "\"A, B\",2000,1992,4\r\n\r\nq\r\n",
         "is not an element file: line 3 is text where a number belongs"},
        {"prose", "Dear observer,\nhere are the elements you asked for.\n",
         "is not an element file: line 2 is text where a number belongs"},
        {"a 50 MB line", std::string(50'000'000, 'x') + "\n", "is not an element file: line 1 is longer than any item"},
        {"NUL bytes", std::string("\0\0\0\n\0\0,\0\n", 9), "is not an element file: line 2 is text where a number belongs"},
    };
    for (const Case& c : cases) {
        test_files::writeBytes("f.txt", c.bytes);
        const ElementSource read = openElementSource("f.txt");
        EXPECT_EQ(read.kind, ElementSource::Unusable) << c.what;
        EXPECT_EQ(read.reason, c.reason) << c.what;
    }
}

// A file of comet lines, each of them broken, is told by its first broken
// line's field and columns, whether it holds one line or several; a line
// whose columns slipped is still taken for a comet line.
TEST_F(ElementSourceFiles, BrokenCometLinesGiveTheLinesReason) {
    const auto lines = excerpt::lines();
    const std::string badQ = excerpt::withColumns(lines[1], 31, " abcdefgh");
    const std::string badMonth = excerpt::withColumns(lines[2], 20, "13");
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"one line", badQ + "\n",
         "holds no comet: 1 line is not a comet line, line 1: perihelion distance (columns 31-39) "
         "\"abcdefgh\" is not a number"},
        {"two lines, CR LF", badMonth + "\r\n\r\n" + badQ + "\r\n",
         "holds no comet: 2 lines are not comet lines; the first, line 1: perihelion month (columns 20-21) "
         "\"13\" is out of range"},
        {"shifted by a blank", " " + lines[1] + "\n", "holds no comet: 1 line is not a comet line, line 1: columns "
                                                       "13-14 \"0\" should be blank"},
        {"cut short", lines[1].substr(0, 45) + "\n",
         "holds no comet: 1 line is not a comet line, line 1: eccentricity (columns 42-49) \"0.99\" is cut off: "
         "the line ends at column 45"},
        {"a minor-planet style designation broken",
         excerpt::withColumns(excerpt::lines(excerpt::minorPlanetStylePath())[0], 6, "K14UR1I") + "\n",
         "holds no comet: 1 line is not a comet line, line 1: provisional designation (columns 6-12) "
         "\"K14UR1I\" is not a packed designation"},
    };
    for (const auto& c : cases) {
        test_files::writeBytes("f.txt", c.bytes);
        const ElementSource read = openElementSource("f.txt");
        EXPECT_EQ(read.kind, ElementSource::Unusable) << c.what;
        EXPECT_EQ(read.reason, c.reason) << c.what;
    }
}

TEST_F(ElementSourceFiles, NamesThatHoldNoFile) {
    std::filesystem::create_directory("folder");
    EXPECT_EQ(openElementSource("folder").kind, ElementSource::Unusable);
    EXPECT_EQ(openElementSource("folder").reason, "is a directory");
    EXPECT_EQ(elements::unusableSourceLine("folder", "is a directory"), "File \"folder\" is a directory");

    // A file its reader may not open is there all the same (root may open any).
    test_files::writeBytes("locked.txt", EXAMPLE);
    std::filesystem::permissions("locked.txt", std::filesystem::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(openElementSource("locked.txt").kind, ElementSource::Unusable);
        EXPECT_EQ(openElementSource("locked.txt").reason, "cannot be read: Permission denied");
    }

    test_files::writeBytes("plain", EXAMPLE);
    for (const std::string name : {"missing.txt", "folder/missing.txt", "plain/below", ""})
        EXPECT_EQ(openElementSource(name).kind, ElementSource::NotFound) << name;
}

}  // namespace
