#include "console/values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

using console::formatPicture;
using console::parseAnswer;
using console::Value;
using console::ValueType;

const ValueType T = ValueType::Text;
const ValueType S = ValueType::Single;
const ValueType D = ValueType::Double;

struct ParseCase {
    const char* line;
    std::vector<ValueType> types;
    bool accepted;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class AnswerParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AnswerParsing, AcceptsOrRefusesAsTheRulesSay) {
    const ParseCase& c = GetParam();
    bool accepted = false;
    parseAnswer(c.line, c.types, accepted);
    EXPECT_EQ(accepted, c.accepted) << '"' << c.line << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Console, AnswerParsing,
    ::testing::Values(
        ParseCase{"1992,4", {S, S, D}, false},         // two numbers for three
        ParseCase{"1992,4,1.5,7", {S, S, D}, false},   // four numbers for three
        ParseCase{"1992, 4 ,1.5", {S, S, D}, true},    // blanks around numbers
        ParseCase{"", {S, S, D}, false},               // empty, three numbers
        ParseCase{"", {S}, true},                      // empty, one number: 0
        ParseCase{"", {T}, true},                      // empty text
        ParseCase{"\"Hill, top\"", {T}, true},         // quoted comma
        ParseCase{"Hill, top", {T}, false},            // unquoted comma
        ParseCase{"12abc", {S}, false},                // text after a number
        ParseCase{"abc", {D}, false},                  // text for a number
        ParseCase{"1e40", {S}, false},                 // too large for 32 bits
        ParseCase{"1e40", {D}, true},                  // fits 64 bits
        ParseCase{"1e400", {D}, false},                // too large for 64 bits
        ParseCase{"1e-400", {S}, true},                // too small for either: zero
        ParseCase{"1e-400", {D}, true},
        ParseCase{"-1e-50", {S}, true},
        ParseCase{"340282366920938463463374607431768211456000", {S}, false},  // 3.4e41
        ParseCase{"-5", {S}, true},
        ParseCase{" 73 , 34 , 5 ", {S, S, S}, true},
        ParseCase{"1,2,", {S, S}, false}));            // trailing comma: a third value

TEST(AnswerValues, FieldsAreTakenAsTheRulesSay) {
    bool ok = false;
    auto v = parseAnswer("1992, 4 ,1.5", {S, S, D}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::get<float>(v[0]), 1992.0f);
    EXPECT_EQ(std::get<float>(v[1]), 4.0f);
    EXPECT_EQ(std::get<double>(v[2]), 1.5);

    v = parseAnswer("  \"Hill, top\"", {T}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::get<std::string>(v[0]), "Hill, top");

    v = parseAnswer("  y  ", {T}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::get<std::string>(v[0]), "y");
    EXPECT_TRUE(console::isLetter(std::get<std::string>(v[0]), 'Y'));

    v = parseAnswer("", {S}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::get<float>(v[0]), 0.0f);

    // Numbers too small for their width are zero, however they are written.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    for (const std::string& text : {std::string("1e-400"), tiny, std::string("1e-50")}) {
        v = parseAnswer(text, {S}, ok);
        ASSERT_TRUE(ok) << text;
        EXPECT_EQ(std::get<float>(v[0]), 0.0f) << text;
    }
    for (const std::string& text : {std::string("1e-400"), tiny}) {
        v = parseAnswer(text, {D}, ok);
        ASSERT_TRUE(ok) << text;
        EXPECT_EQ(std::get<double>(v[0]), 0.0) << text;
    }

    // A 32-bit answer is rounded once, from the decimal text.
    v = parseAnswer("71.2", {S}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::get<float>(v[0]), 71.2f);
}

TEST(LetterAnswers, OnlyTheLetterItselfMatches) {
    EXPECT_TRUE(console::isLetter("Y", 'Y'));
    EXPECT_TRUE(console::isLetter("y", 'Y'));
    for (const char* other : {"Y.", "yes", "YES", "n", "", " y"})
        EXPECT_FALSE(console::isLetter(other, 'Y')) << other;
}

TEST(ValueOfText, ReadsTheLeadingNumber) {
    EXPECT_EQ(console::valueOfText("1950"), 1950.0);
    EXPECT_EQ(console::valueOfText("  1950.5xyz"), 1950.5);
    EXPECT_EQ(console::valueOfText("B1950"), 0.0);
    EXPECT_EQ(console::valueOfText(""), 0.0);
}

TEST(PlainNumbers, SignPositionDigitsAndNoLeadingZero) {
    EXPECT_EQ(console::plainNumberText(1992.0f), " 1992");
    EXPECT_EQ(console::plainNumberText(-5.0f), "-5");
    EXPECT_EQ(console::plainNumberText(0.0f), " 0");
    EXPECT_EQ(console::plainNumberText(0.5f), " .5");
    EXPECT_EQ(console::plainNumberText(-0.25f), "-.25");
    EXPECT_EQ(console::plainNumberText(73.5f), " 73.5");
    // 7 significant digits for a 32-bit value, 16 for a 64-bit one.
    EXPECT_EQ(console::plainNumberText(float(1.0 / 3.0)), " .3333333");
    EXPECT_EQ(console::plainNumberText(1.0 / 3.0), " .3333333333333333");
    EXPECT_EQ(console::plainNumberText(71.2f), " 71.2");
    EXPECT_EQ(console::plainItem(1992.0f) + console::plainItem(3.0f) + console::plainItem(1.0f),
              " 1992  3  1 ");
}

struct PictureCase {
    const char* picture;
    std::vector<double> values;
    const char* printed;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << '"' << c.picture << '"'; }

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, PrintAsTheTableShows) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(formatPicture(c.picture, c.values), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Console, Pictures,
    ::testing::Values(
        PictureCase{"####d ##m ##s", {73, 34, 5}, "  73d 34m  5s"},
        PictureCase{"####d##m##s", {73, 34, 5}, "  73d34m 5s"},
        PictureCase{"###d##m##s", {45, 30, 0}, " 45d30m 0s"},
        PictureCase{"#####.#######", {2000}, " 2000.0000000"},
        PictureCase{"####", {1992}, "1992"},
        PictureCase{"##", {4}, " 4"},
        PictureCase{"##.#####", {1.25}, " 1.25000"},
        PictureCase{"##.#######", {0.5}, " 0.5000000"},
        PictureCase{"#.#######", {0.75}, "0.7500000"},
        PictureCase{"###.#####", {90}, " 90.00000"},
        PictureCase{"#### ## ##.#####", {1992, 4, 1.25}, "1992  4  1.25000"},
        PictureCase{"#####.###", {2000}, " 2000.000"},
        PictureCase{"  ##### ## ##.### UT      ( ##h ##m UT )", {1992, 3, 1.25, 2, 57},
                    "   1992  3  1.250 UT      (  2h 57m UT )"},
        PictureCase{"##", {123}, "%123"},
        PictureCase{"#.#######", {0.5}, "0.5000000"},
        PictureCase{"###.#####", {-1.5}, " -1.50000"},
        PictureCase{"##.#######", {100}, "%100.0000000"},
        PictureCase{"####", {-0.0}, "  -0"},          // negative zero keeps its sign
        PictureCase{"##.#", {59.96}, "60.0"},          // rounding to the field
        // An exact tie in binary goes to the even neighbour, either sign.
        PictureCase{"##", {2.5}, " 2"}, PictureCase{"##", {3.5}, " 4"}, PictureCase{"##", {-2.5}, "-2"},
        PictureCase{"##", {0.5}, " 0"}, PictureCase{"###", {-0.5}, " -0"},
        PictureCase{"#.#", {0.25}, "0.2"}, PictureCase{"#.#", {0.75}, "0.8"},
        PictureCase{"#.##", {0.125}, "0.12"}, PictureCase{"#.##", {0.375}, "0.38"},
        // A decimal tie is no tie in binary: the stored value decides
        // (0.15 is held as 0.1499..., 2.675 as 2.6749..., 59.95 as 59.9500...03).
        PictureCase{"#.#", {0.15}, "0.1"}, PictureCase{"#.##", {2.675}, "2.67"},
        PictureCase{"##.#", {59.95}, "60.0"}, PictureCase{"###.#", {-0.05}, " -0.1"},
        // A 32-bit value is rounded as it is stored: 0.15f is 0.15000000596...
        PictureCase{"#.#", {double(0.15f)}, "0.2"},
        PictureCase{"###.#", {30.25}, " 30.2"},
        PictureCase{"###.#", {double(30.25f) + 1e-13}, " 30.3"},
        PictureCase{"###.#", {double(30.26f)}, " 30.3"},  // a 32-bit figure as the table holds it
        // A negative value that rounds to zero keeps its sign.
        PictureCase{"###.#", {-0.04}, " -0.0"},
        PictureCase{"###", {-0.4}, " -0"},
        // Rounding that carries past the field's width.
        PictureCase{"#.#", {9.96}, "%10.0"},
        PictureCase{"###.##", {999.995}, "%1000.00"},   // held as 999.99500000000000455: up
        PictureCase{"###.##", {999.9951}, "%1000.00"},
        PictureCase{"#.##", {-0.125}, "%-0.12"},        // the sign takes a place too
        PictureCase{"#.##", {9.996}, "%10.00"},
        PictureCase{".##", {0.125}, ". 0"},             // a point before the first "#" is text
        // Figures beyond the table's range are written in full.
        PictureCase{"###.##", {1e20}, "%100000000000000000000.00"},
        PictureCase{"###", {-1.5e9}, "%-1500000000"},
        PictureCase{"###.#", {1e-320}, "  0.0"}));

// Every fixed-point text against the C library's "%.*f" (the program runs
// under the C locale): ties, carries, signs, tiny and huge values, and a
// sweep of 32- and 64-bit figures of every size.
TEST(FixedText, AgreesWithPrintfDigitForDigit) {
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 0.05, 0.15, 0.25, 0.35,
                                  9.995, 99.95, 999.9995, 59.95, 59.96, 23.5, 1e-300, -1e-300, 4e-320, -4e-320,
                                  999999999.5, 999999999.4999, 1e9, -1e9, 1e15 + 0.5, 9007199254740993.0, 1e22,
                                  1.7976931348623157e308, -1.7976931348623157e308};
    for (int k = -200; k <= 200; ++k) {
        for (int n = 0; n <= 10; ++n) values.push_back(std::ldexp(double(k), -n));  // exact binary fractions
    }
    std::mt19937_64 random(19);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits32 = std::uint32_t(random());
        float single;
        std::memcpy(&single, &bits32, sizeof single);
        if (std::isfinite(single)) values.push_back(single);
        std::uint64_t bits64 = random();
        double wide;
        std::memcpy(&wide, &bits64, sizeof wide);
        if (std::isfinite(wide)) values.push_back(wide);
        values.push_back(double(float(std::ldexp(double(random() % 2000000) - 1000000.0, -12))));
    }
    for (double v : values) {
        for (int decimals = 0; decimals <= 12; ++decimals) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            std::string text;
            console::appendFixed(text, v, decimals);
            ASSERT_EQ(text, expected) << "%." << decimals << "f of " << std::hexfloat << v;
        }
    }
}

TEST(PlainNumbers, SignificantDigitsRoundAsPrintf) {
    // 2^-11 = 0.00048828125 is an exact tie at the 8th digit: to the even one.
    EXPECT_EQ(console::plainNumberText(float(std::ldexp(1.0, -11))), " .0004882812");
    // 1.5 * 2^-11 = 0.000732421875: above the half, up.
    EXPECT_EQ(console::plainNumberText(float(1.5 * std::ldexp(1.0, -11))), " .0007324219");
    // 2^-15 = 0.000030517578125: below 1E-04 in exponent form.
    EXPECT_EQ(console::plainNumberText(float(std::ldexp(1.0, -15))), " 3.051758E-05");
    EXPECT_EQ(console::plainNumberText(-0.0f), " 0");
    EXPECT_EQ(console::plainNumberText(1e7f), " 1E+07");           // whole but beyond 7 digits
    EXPECT_EQ(console::plainNumberText(9999999.0f), " 9999999");
    EXPECT_EQ(console::plainNumberText(1e16), " 1E+16");
    EXPECT_EQ(console::plainNumberText(123456789012345.0), " 123456789012345");
    EXPECT_EQ(console::plainNumberText(0.1), " .1");
    EXPECT_EQ(console::plainNumberText(0.1f), " .1");
    EXPECT_EQ(console::plainNumberText(double(0.1f)), " .1000000014901161");
    EXPECT_EQ(console::plainNumberText(std::nan("")), " NaN");
    EXPECT_EQ(console::plainNumberText(-INFINITY), "-Inf");
}

TEST(Pictures, ReadOnceWriteAsOften) {
    const console::Picture picture("##h##.#");
    std::string text;
    picture.appendTo(text, {5, 30.25});
    picture.appendTo(text, {23, 59.96});
    EXPECT_EQ(text, " 5h30.223h60.0");
    // Values beyond the picture's fields start the picture again.
    EXPECT_EQ(formatPicture("##h##.#", {5, 30.25, 23, 59.96, 7}), " 5h30.223h60.0 7h");
    EXPECT_EQ(picture.dashes(), "--h--.-");
    EXPECT_EQ(console::Picture("RA ##h, no.#").dashes(), "RA --h, no.-");
}

TEST(Records, CommasQuotesAndBareNumbers) {
    EXPECT_EQ(console::recordText({Value(73.5f), Value(45.5f), Value(1.0f), Value(std::string("Hilltop")),
                                   Value(1.0f)}),
              "73.5,45.5,1,\"Hilltop\",1");
    EXPECT_EQ(console::recordText({Value(-2.35f), Value(-0.5f)}), "-2.35,-.5");
}

TEST(Tabs, WriteColumnMinusOneBlanks) {
    EXPECT_EQ(console::tabTo(4), "   ");
    EXPECT_EQ(console::tabTo(1), "");
}

}  // namespace
