// Calendar dates as ISO 8601 writes them: 2020-07-14.
#pragma once

#include <string>

namespace civil {

// YYYY-MM-DD: the year in at least four characters (its sign counted, zeros
// after it, as printf's "%04d" writes it: -044), month and day in two.
void appendIsoDate(std::string& out, long year, long month, long day);
std::string isoDateText(long year, long month, long day);

// printf's "%0*d" without a format to parse: at least `width` characters,
// the sign counted, zeros after it.
void appendPadded(std::string& out, long value, int width);

}  // namespace civil
