// A calendar date, the one date value of the program.
#pragma once

namespace civil {

// Year and month hold whole numbers at 32 bits.  The day of the month is held
// at 64 bits: an instant carries the elapsed fraction of the (UT) day in it;
// the dates of the daily table hold whole 32-bit days there.  Written with
// its names, {.year = 1997, .month = 4, .day = 1}, a day cannot be taken for
// a year.
struct Date {
    float year = 0;
    float month = 0;
    double day = 0;
};

}  // namespace civil
