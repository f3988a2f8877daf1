// The example site used across the dialogue tests: 73.5 W, 45.5 N, Eastern
// zone, daylight saving, named Hilltop.
#pragma once

#include <string>

namespace dialogue_test {

inline const std::string HILLTOP_ANSWERS = "Hilltop\nW\n73,30,0\nN\n45,30,0\nY\nY\n";
inline const std::string HILLTOP_RECORD = "73.5,45.5,1,\"Hilltop\",1\r\n";
// The stored site as the screen shows it, up to the modify question.
inline const std::string HILLTOP_DISPLAY =
    "Location :  Hilltop\n"
    "Longitude: W  73d 30m  0s\n"
    "Latitude : N  45d 30m  0s\n"
    "Time zone: Eastern\n"
    "Daylight saving time in summer\n"
    "\n"
    "Modify these coordinates (Y/N)? ";

}  // namespace dialogue_test
