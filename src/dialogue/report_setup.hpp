// The last questions, the values prepared for the daily loop and the report header.
#pragma once

#include <array>
#include <string>

#include "dialogue/run_state.hpp"
#include "report/day_calendar.hpp"

namespace dialogue {

inline constexpr const char* PRINTER_DEVICE = "LPT1:";
inline constexpr const char* CONSOLE_DEVICE = "CONS:";

// February by the Gregorian rule, as the daily loop sets it day by day.
using report::februaryLength;

// The site-derived values the driver prepares right after the site step:
// zoneOffsetFromLongitude and every month length except February.
void prepareSiteValues(RunState& state);

// Fills state.daily from the site (all other members keep their fixed values).
void fillDailyContext(RunState& state);

// The twelve lines of the report header, without line ends.
std::array<std::string, 12> headerLines(const RunState& state);

// The header on one channel; false on a write failure.
bool printHeader(const RunState& state, int channel);

// Output equinox, destination, first day and day count; the daily values,
// the plane crossings, the header on the screen (and the destination), and
// the progress line.  Returns ready for the daily loop.
void runReportSetup(RunState& state);

}  // namespace dialogue
