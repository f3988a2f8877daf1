// The text of the table: its two header lines and the two lines of a day.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "daily/day_record.hpp"

namespace report {

inline constexpr std::string_view TABLE_HEADER_1 =
    "DATE   DAY TZ   RA      DEC     C-EA  C-SN  CTRIS CTSET  MNRIS MNSET PHA";
inline constexpr std::string_view TABLE_HEADER_2 =
    "       DAWN  ALT  AZI   NA-D  ALT  AZI   NA-T  ALT  AZI   TWIL  ALT  AZI";

// Every table line starts at column 4.
inline constexpr int TABLE_COLUMN = 4;

// The clock text of an event that does not occur.
inline constexpr std::string_view NO_CLOCK = "--:--";

// " 5:07", "17:45"; NO_CLOCK for none.
std::string clockText(const std::optional<daily::EventTime>& time);

struct TableLines {
    std::string first;   // without the line end
    std::string second;  // without the line end; " ERROR" opens it on a failed day
};

TableLines tableLines(const daily::DayRecord& record);

}  // namespace report
