// Values prepared once by the report set-up for the daily loop.
#pragma once

#include <string>

namespace report {

struct DailyContext {
    float longitudeRad = 0;   // west positive
    float latitudeRad = 0;    // north positive
    float zoneMeridian = 0;   // radians, west positive: 15 * (zoneNumber + 4) degrees
    float pi32 = 3.1415927f;
    float obliquity = 0.40909499f;
    float sunLongAtEpoch = 4.8837662f;
    float sunLongRate = 0.017202791f;
    float sunAnomalyAtEpoch = 6.2347121f;
    float sunAnomalyRate = 0.017201969f;
    float earthOrbitEccentricity = 0.016728f;
    float halfMinuteAngle = 0.00218f;
    float degToRad = 0;       // pi32 / 180
    float twoPi = 0;          // 2 * pi32
    float noonOffset = 0;     // days: longitudeRad / twoPi + 0.5
    std::string weekdayNames; // 63 characters, Sunday first, 9 a cell
    std::string zoneLabels;   // 42 characters, 3 a cell
    float printerPageCounter = 4;
    float screenPageCounter = 0;
};

}  // namespace report
