// The zone's clock of each day: daylight saving, the label, the offsets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace report {

inline constexpr std::string_view ZONE_LABELS = "ASTESTCSTMSTPSTASTHSTADTEDTCDTMDTPDTADTHDT";

// Whether daylight saving time is in force on a date, by the North American
// rule of the date's year.  dayOfYear is 1 for January 1, weekday 0 for Sunday.
bool daylightSavingInForce(float dstFlag, float year, float dayOfYear, float weekday);

struct ZoneOfDay {
    std::optional<std::string> label;  // empty when the label cannot be looked up
    float dstActive = 0;               // 1 while daylight saving time is in force
    float labelIndex = 0;              // zoneNumber, plus 7 on daylight-saving days
    float zoneMeridian = 0;            // radians, west positive, one hour less on those days
};

// zoneMeridian is the standard zone's meridian of the report set-up; labels
// the 42-character table of fourteen 3-character labels.
ZoneOfDay zoneForDay(float zoneNumber, float dstFlag, float zoneMeridian, float year,
                     float dayOfYear, float weekday, std::string_view labels = ZONE_LABELS);

}  // namespace report
