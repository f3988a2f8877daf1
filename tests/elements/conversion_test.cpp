#include "elements/conversion.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/items.hpp"
#include "console/screen.hpp"
#include "dialogue/elements.hpp"
#include "../temp_dir.hpp"
#include "excerpt.hpp"

namespace {

using test_files::fileBytes;
using test_files::writeBytes;

elements::CatalogueEntry excerptEntry(std::size_t index) {
    auto reading = elements::readCometLine(excerpt::lines()[index]);
    EXPECT_TRUE(reading.entry);
    return *reading.entry;
}

// The pictures filled by hand from the lines' values: the day with 5
// decimals, q and e with 7, the angles with 5, H and k with 2.
TEST(Conversion, ElementFileBytes) {
    EXPECT_EQ(elements::elementFileText(excerptEntry(10).elements),
              "2P/Encke\r\n 2000.0000000\r\n2027\r\n 2\r\n10.23780\r\n 0.3388380\r\n0.8472330\r\n"
              "187.28020\r\n334.01740\r\n 11.34690\r\n 11.50,  6.00\r\n");
    EXPECT_EQ(elements::elementFileText(excerptEntry(1).elements),
              "C/1995 O1 (Hale-Bopp)\r\n 2000.0000000\r\n1997\r\n 3\r\n30.43040\r\n 0.9122270\r\n"
              "0.9949250\r\n130.41420\r\n281.95110\r\n 89.63640\r\n -2.00,  4.00\r\n");
    // Without both magnitude parameters the file is the ten lines alone.
    orbit::CometElements noK = excerptEntry(23).elements;
    noK.slopeParameter.reset();
    EXPECT_EQ(elements::elementFileText(noK),
              "3I/ATLAS\r\n 2000.0000000\r\n2025\r\n10\r\n29.48270\r\n 1.3564870\r\n6.1396860\r\n"
              "128.00710\r\n322.15470\r\n175.11290\r\n");
}

class ConversionFiles : public test_files::InTempDir {};

// The same comet typed at the keyboard and saved by the dialogue gives the
// same ten lines; the eleventh reads back as two more items.
TEST_F(ConversionFiles, SameBytesAsTheDialoguesSave) {
    const elements::CatalogueEntry encke = excerptEntry(10);
    console::useTestConsole("K\n2P/Encke\n\n2027,2,10.2378\n0.338838\n0.847233\n187.2802\n334.0174\n"
                            "11.3469\nY\nsaved.txt\n");
    (void)dialogue::runElementsDialogue();
    console::takeTestOutput();
    const std::string converted = elements::elementFileText(encke.elements);
    EXPECT_EQ(converted.substr(0, converted.size() - std::string(" 11.50,  6.00\r\n").size()),
              fileBytes("saved.txt"));

    // The eleventh line reads back as two more items, and nothing follows.
    console::ItemReader items(converted);
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(std::holds_alternative<console::Value>(
            items.next(k == 0 ? console::ValueType::Text : console::ValueType::Double)));
    const auto h = items.next(console::ValueType::Double);
    const auto slope = items.next(console::ValueType::Double);
    ASSERT_TRUE(std::holds_alternative<console::Value>(h) && std::holds_alternative<console::Value>(slope));
    EXPECT_EQ(std::get<double>(std::get<console::Value>(h)), 11.5);
    EXPECT_EQ(std::get<double>(std::get<console::Value>(slope)), 6.0);
    EXPECT_EQ(std::get<console::ItemFailure>(items.next(console::ValueType::Double)), console::ItemFailure::EndOfText);
}

// Designation, name, perihelion date, q and epoch in columns; a comet
// given more than once says so, a line without its epoch too.
TEST(Conversion, ListLines) {
    std::istringstream in(excerpt::lines()[5] + "\n" + excerpt::lines()[10] + "\n" + excerpt::lines()[10] + "\n" +
                          excerpt::lines(excerpt::minorPlanetStylePath())[0].substr(0, 79) + "\n");
    const elements::Catalogue c = elements::readCatalogue(in);
    ASSERT_EQ(c.comets.size(), 3u);
    EXPECT_EQ(elements::listLine(c.comets[0]),
              "C/2023 A3     C/2023 A3 (Tsuchinshan-ATLAS)               2024  9 27.76030  q  0.3915770"
              "  epoch 2026-01-03");
    EXPECT_EQ(elements::listLine(c.comets[1]),
              "2P            2P/Encke                                    2027  2 10.23780  q  0.3388380"
              "  epoch 2026-01-03  (2 solutions in the file, the last one kept)");
    EXPECT_EQ(elements::listLine(c.comets[2]),
              "C/2014 UN271  C/2014 UN271                                2031  1 23.12000  q 10.9499000"
              "  epoch not given");
}

}  // namespace
