#include "console/names.hpp"

#include <gtest/gtest.h>

namespace {

// Codes 0-31 and 127, the two-byte UTF-8 forms of 128-159, and a byte of
// 128-159 outside any UTF-8 sequence (a terminal in its 8-bit mode takes
// 0x9B as the start of a sequence) are what a terminal acts on instead of
// showing.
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
        {"\x9b" "2J", "?2J"},                          // the 8-bit CSI on its own
        {"Caf\xe9 \x85\x9f", "Caf\xe9 ??"},            // Latin-1: the letter stays, NEL and APC do not
        {"\xe2\x9b" "2J", "\xe2?2J"},                  // a cut sequence whose second byte is the CSI
        {"\xe2\x9b\x9b", "\xe2\x9b\x9b"},              // U+26DB, a whole character, stays
        {"\xf0\x9f\x8c\xa0 comet", "\xf0\x9f\x8c\xa0 comet"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(console::printableText(c.in), c.out) << c.in;
}

// A chart's text must be UTF-8: bytes of no sequence become U+FFFD, one
// each; whole characters stay.
TEST(Utf8Text, BytesOfNoSequenceBecomeReplacementCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Caf\xe9", "Caf\xef\xbf\xbd"},
        {"Besan\xc3\xa7on", "Besan\xc3\xa7on"},
        {"cut \xe2\x80", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},          // an overlong '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
        {"\xf0\x9f\x8c\xa0", "\xf0\x9f\x8c\xa0"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(console::utf8Text(c.in), c.out) << c.in;
}

}  // namespace
