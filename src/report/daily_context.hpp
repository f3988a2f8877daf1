// Values prepared once by the report set-up for the daily loop.
#pragma once

#include <string>

#include "report/constants.hpp"

namespace report {

struct DailyContext {
    float longitudeRad = 0;   // west positive
    float latitudeRad = 0;    // north positive
    float zoneMeridian = 0;   // radians, west positive: 15 * (zoneNumber + 4) degrees
    float pi32 = PI32;
    float obliquity = OBLIQUITY;
    float sunLongAtEpoch = SUN_LONG_AT_EPOCH;
    float sunLongRate = SUN_LONG_RATE;
    float sunAnomalyAtEpoch = SUN_ANOMALY_AT_EPOCH;
    float sunAnomalyRate = SUN_ANOMALY_RATE;
    float earthOrbitEccentricity = EARTH_ECCENTRICITY;
    float halfMinuteAngle = HALF_MINUTE_ANGLE;
    float degToRad = 0;       // pi32 / 180
    float twoPi = 0;          // 2 * pi32
    float noonOffset = 0;     // days: longitudeRad / twoPi + 0.5
    std::string weekdayNames; // 63 characters, Sunday first, 9 a cell
    std::string zoneLabels;   // 42 characters, 3 a cell
    float printerPageCounter = 4;
    float screenPageCounter = 0;
};

}  // namespace report
