#include "console/names.hpp"

#include <gtest/gtest.h>

namespace {

// Codes 0-31 and 127, and the two-byte UTF-8 forms of 128-159, are the
// characters a terminal acts on instead of showing.
TEST(PrintableText, ControlCharactersBecomeQuestionMarks) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\x1b]0;PWNED\x07", "?]0;PWNED?"},
        {"Hale\tBopp", "Hale?Bopp"},
        {"del\x7f", "del?"},
        {"\xc2\x9b" "2J", "?2J"},                      // U+009B, a one-character CSI
        {"C/2023 A3 (Tsuchinshan\xe2\x80\x93" "ATLAS)", "C/2023 A3 (Tsuchinshan\xe2\x80\x93" "ATLAS)"},
        {"Besan\xc3\xa7on \xc2\xa0", "Besan\xc3\xa7on \xc2\xa0"},  // ç and a no-break space stay
        {"\xc2", "\xc2"},                              // a cut sequence is no control
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(console::printableText(c.in), c.out) << c.in;
}

}  // namespace
