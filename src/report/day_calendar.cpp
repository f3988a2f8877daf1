#include "report/day_calendar.hpp"

#include <cmath>

#include "sky/degree_trig.hpp"

namespace report {

float dayNumber(float year, float month, float day) {
    const double y = year, m = month, d = day;
    return float(367.0 * (y - 1980.0) - std::floor(7.0 * (y + std::floor((m + 9.0) / 12.0)) / 4.0) -
                 std::floor(3.0 * (std::floor((y + sky::signOf(m - 9.0) * std::floor(std::fabs(m - 9.0) / 7.0)) / 100.0) + 1.0) / 4.0) +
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

float dayInstant(float dayNumberOfDate, float noonOffset) {
    float t = float(double(dayNumberOfDate) + 3449.5 + double(noonOffset));
    // From universal to dynamical time: about 51 seconds, growing slowly.
    t = float(double(t) + (double(2.2e-8f) * double(t) + double(0.00059f)));
    return t;
}

NextDay nextDay(CalendarDay date, std::array<float, 13>& monthLengths) {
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

}  // namespace report
