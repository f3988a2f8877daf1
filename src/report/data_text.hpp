// The pieces of text every CSV and JSON output is written with: numbers in
// their shortest form (never the user's locale), and CSV cells quoted where
// they must be.
#pragma once

#include <string>
#include <string_view>

namespace report {

// The shortest text that reads back as the same number ("1.35" for 1.35f);
// empty for a number that has none.
std::string shortestText(double value);
std::string shortestText(float value);

// A float as its shortest decimal text read back as a double: 1.35f gives
// 1.35, not 1.3500000238.
double decimalOf(float value);

// A CSV cell (RFC 4180): the text as it is, or in double quotes with its
// quotes doubled when it holds a comma, a quote or a line end.
std::string csvCell(std::string_view text);

}  // namespace report
