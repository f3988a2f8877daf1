// What a report is made of, computed from the run request: the header lines
// and the set-up of the daily computation.
#pragma once

#include <string>
#include <vector>

#include "daily/day_series.hpp"
#include "orbit/plane_crossings.hpp"
#include "report/run_request.hpp"

namespace report {

// The header: the banner, the elements, the equinoxes, the plane crossings
// and the site.  Twelve lines, without line ends.
using HeaderLines = std::vector<std::string>;

// The banner: line 1 of the screen and of the report header.
inline constexpr const char* BANNER = "COMETEPH  -  comet ephemeris for the amateur observer";

// The Earth's crossings of the comet's orbital plane, from the elements as given.
orbit::CrossingDates crossingsOf(const orbit::CometElements& elements);

HeaderLines headerLines(const RunRequest& request);

// The elements referred to 1950.0 (where the comet position works), the site
// in the daily computation's units, its zone clock and the days asked for.
daily::DailySetup dailySetupOf(const RunRequest& request);

}  // namespace report
