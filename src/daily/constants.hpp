// The 32-bit constants of the daily Sun, Moon and horizon computations.
#pragma once

#include "numeric/degree_trig.hpp"

namespace daily {

// The daily report works in radians with pi held in 32 bits.
using numeric::DEG_TO_RAD32;
using numeric::PI32;
using numeric::TWO_PI32;

inline constexpr float OBLIQUITY = 0.40909499f;
inline constexpr float SUN_ANOMALY_AT_EPOCH = 6.2347121f;
inline constexpr float SUN_ANOMALY_RATE = 0.017201969f;
inline constexpr float SUN_LONG_AT_EPOCH = 4.8837662f;
inline constexpr float SUN_LONG_RATE = 0.017202791f;
inline constexpr float EARTH_ECCENTRICITY = 0.016728f;

// Just under half a minute of clock time: added before the minutes are cut,
// it turns the truncation into a rounding to the nearest minute.
inline constexpr float HALF_MINUTE_ANGLE = 0.00218f;

// Hours and minutes of an event that does not occur.
inline constexpr float NO_EVENT = 1000.0f;

}  // namespace daily
