// Calendar dates and Julian days.
#pragma once

namespace orbit {

// Year and month hold whole numbers; the day carries the fraction of the day.
struct CalendarDate {
    double day = 0;
    float month = 0;
    float year = 0;
};

// Julian calendar before 1582 October 15, Gregorian from then on.
double dateToJulianDay(double day, float month, float year);
CalendarDate julianDayToDate(double julianDay);

struct DayNumberWithFraction {
    float julianDayNumber = 0;  // whole number
    float dayFraction = 0;      // 0 <= fraction < 1
};

// Gregorian calendar for every date; every intermediate value is 32-bit.
DayNumberWithFraction dayNumberWithFraction(float year, float month, float day);

}  // namespace orbit
