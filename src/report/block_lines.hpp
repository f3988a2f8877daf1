// The text of the table: its two header lines and the two lines of a day.
#pragma once

#include <string>

#include "report/day_block.hpp"

namespace report {

inline constexpr std::string_view TABLE_HEADER_1 =
    "DATE   DAY TZ   RA      DEC     C-EA  C-SN  CTRIS CTSET  MNRIS MNSET PHA";
inline constexpr std::string_view TABLE_HEADER_2 =
    "       DAWN  ALT  AZI   NA-D  ALT  AZI   NA-T  ALT  AZI   TWIL  ALT  AZI";

// Every table line starts at column 4.
inline constexpr int TABLE_COLUMN = 4;

struct BlockLines {
    std::string first;   // without the line end
    std::string second;  // without the line end
};

// marked: the day's computation failed somewhere (" ERROR" opens line two).
BlockLines blockLines(const DayBlock& block, bool marked);

}  // namespace report
