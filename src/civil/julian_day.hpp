// Calendar dates and Julian days.
#pragma once

#include "civil/date.hpp"

namespace civil {

// Julian calendar before 1582 October 15, Gregorian from then on; the day
// carries the fraction of the day.
double dateToJulianDay(const Date& date);
Date julianDayToDate(double julianDay);

struct DayNumberWithFraction {
    float julianDayNumber = 0;  // whole number
    float dayFraction = 0;      // 0 <= fraction < 1
};

// Gregorian calendar for every date; every intermediate value is 32-bit.
DayNumberWithFraction dayNumberWithFraction(const Date& date);  // the day taken at 32 bits

}  // namespace civil
