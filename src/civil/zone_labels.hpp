// The North American zones: daylight saving by the law of the year, and the labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "civil/zone_clock.hpp"

namespace civil {

inline constexpr std::string_view ZONE_LABELS = "ASTESTCSTMSTPSTASTHSTADTEDTCDTMDTPDTADTHDT";

// Whether daylight saving time is in force on a date, by the North American
// rule of the date's year.  dayOfYear is 1 for January 1, weekday 0 for Sunday.
bool daylightSavingInForce(float dstFlag, float year, float dayOfYear, float weekday);

// The North American zone's clock on the date: daylight saving by
// daylightSavingInForce, the label from the table for the zones 0 to 6 (an
// hour later the daylight one), "-ST" or "-DT" for any other zone number.
ZoneOfDay northAmericanZoneOfDay(const NorthAmericanZone& zone, const Date& date,
                                 std::string_view labels = ZONE_LABELS);

}  // namespace civil
