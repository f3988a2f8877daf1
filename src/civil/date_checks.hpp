// Typed calendar dates: whether a year and month can be used, and how a
// month's length is told to the user.
#pragma once

#include <optional>
#include <string>

namespace civil {

// A whole year within 9999 either way and a whole month 1 to 12; the reason
// in a few words, or nothing when they can be used.
std::optional<std::string> yearMonthProblem(float year, float month);

// Days in the month of a year and month yearMonthProblem accepts (the
// Gregorian February of day_calendar).
float monthLengthOf(float year, float month);

// "February 1997 has 28 days", for a year and month yearMonthProblem accepts.
std::string monthHasDaysText(float year, float month);

}  // namespace civil
