#include "civil/day_calendar.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"

namespace civil {

float dayNumber(const Date& date) {
    const double y = date.year, m = date.month, d = float(date.day);
    return float(367.0 * (y - 1980.0) - std::floor(7.0 * (y + std::floor((m + 9.0) / 12.0)) / 4.0) -
                 std::floor(3.0 * (std::floor((y + numeric::signOf(m - 9.0) * std::floor(std::fabs(m - 9.0) / 7.0)) / 100.0) + 1.0) / 4.0) +
                 std::floor(275.0 * m / 9.0) + d - 0.5);
}

float weekdayOf(float dayNumberOfDate) {
    const double x = std::floor(double(dayNumberOfDate) + 1.0) / 7.0;
    return float(std::floor((x - std::floor(x)) * 7.0 + 0.5));
}

float februaryLength(float year) {
    const double y = year;
    float length = std::floor(y / 4.0) == y / 4.0 ? 29.0f : 28.0f;
    if (std::floor(y / 100.0) == y / 100.0) length = std::floor(y / 400.0) == y / 400.0 ? 29.0f : 28.0f;
    return length;
}

NextDay nextDay(const Date& date, std::array<float, 13>& monthLengths) {
    NextDay next{date, false};
    monthLengths[2] = februaryLength(date.year);
    next.date.day = float(double(date.day) + 1.0);
    const double index = std::nearbyint(double(date.month));  // halves to even
    if (index >= 1 && index <= 12) {
        if (next.date.day > monthLengths[std::size_t(index)]) {
            next.date.day = 1;
            next.date.month = float(double(date.month) + 1.0);
        }
    } else {
        next.monthOutOfRange = true;
    }
    if (next.date.month == 13.0f) {
        next.date.month = 1;
        next.date.year = float(double(date.year) + 1.0);
    }
    return next;
}

}  // namespace civil
