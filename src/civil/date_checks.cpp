#include "civil/date_checks.hpp"

#include <cmath>

#include "civil/day_calendar.hpp"

namespace civil {

namespace {

bool whole(double v) { return std::floor(v) == v; }

const char* const MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::optional<std::string> yearMonthProblem(float year, float month) {
    if (!std::isfinite(year) || std::fabs(double(year)) > 9999.0) return "a year is within 9999 either way";
    if (!whole(year)) return "a year is a whole number";
    if (!std::isfinite(month) || month < 1.0f || month > 12.0f || !whole(month))
        return "a month is a whole number from 1 to 12";
    return std::nullopt;
}

float monthLengthOf(float year, float month) {
    static const float LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2.0f ? februaryLength(year) : LENGTHS[int(month) - 1];
}

std::string monthHasDaysText(float year, float month) {
    return std::string(MONTH_NAMES[int(month) - 1]) + " " + std::to_string(int(year)) + " has " +
           std::to_string(int(monthLengthOf(year, month))) + " days";
}

}  // namespace civil
