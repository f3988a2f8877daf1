// The run state: one record for the whole run.
#pragma once

#include <array>
#include <string>

#include "orbit/comet_elements.hpp"
#include "orbit/plane_crossings.hpp"
#include "report/daily_context.hpp"

namespace dialogue {

struct ObserverSite {
    std::string locationName;
    float longitude = 0;    // degrees, west positive
    float latitude = 0;     // degrees, north positive
    float zoneNumber = 0;   // -(offset from UT in hours) - 4
    float dstInSummer = 0;  // 1: daylight saving time in summer
    // Display parts; the degrees carry the sign.
    float lonDeg = 0, lonMin = 0, lonSec = 0;
    float latDeg = 0, latMin = 0, latSec = 0;
};

// Output channels of the report.
inline constexpr float PRINTER_CHANNEL = 2;
inline constexpr float SCREEN_CHANNEL = 3;
inline constexpr float FILE_CHANNEL = 4;

struct ReportSettings {
    float outputEquinox = 2000.0f;
    float outputChannel = SCREEN_CHANNEL;
    std::string reportFileName;
    float firstYear = 0, firstMonth = 0, firstDay = 0;
    float dayCount = 0;
};

struct RunState {
    double pi = 0;
    ObserverSite site;
    orbit::CometElements elements;  // angles referred to 1950.0 after the set-up
    ReportSettings settings;
    report::DailyContext daily;
    orbit::CrossingDates crossings;
    std::array<float, 13> monthLengths{};  // indexed 1 to 12
    float zoneOffsetFromLongitude = 0;
    // The angles as entered, for the header.
    double shownInclination = 0, shownPeriArgument = 0, shownAscNode = 0;
    float fileErrorFlag = 0;
    float dailyErrorFlag = 0;
    float probeChannel = 0;
    std::string overwriteAnswer;
};

}  // namespace dialogue
