// Day numbers, weekdays and month lengths of the daily loop.
#pragma once

#include <array>
#include <string_view>

#include "civil/date.hpp"

namespace civil {

// Julian day at 0h UT of the date minus 2447689 (always ends in .5):
// 1980 January 1 gives -3449.5.  Held in 32 bits.
float dayNumber(const Date& date);  // the day's fraction is cut to 32 bits first

// 0 for Sunday up to 6 for Saturday, from a day number.
float weekdayOf(float dayNumberOfDate);

// The weekday names in that order, 3 letters at the start of each 9-character cell.
inline constexpr std::string_view WEEKDAY_NAMES =
    "Sun      Mon      Tue      Wed      Thu      Fri      Sat      ";

// 29 or 28 by the Gregorian rule.
float februaryLength(float year);

// The following date, its day held at 32 bits.  February is set from the year first.  A month
// outside 1 to 12 cannot be looked up: then only the day advances and
// monthOutOfRange is set, so the caller can mark the day.
struct NextDay {
    Date date;
    bool monthOutOfRange = false;
};
NextDay nextDay(const Date& date, std::array<float, 13>& monthLengths);

}  // namespace civil
