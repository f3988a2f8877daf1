// What a report is made of, computed from the run request: the header lines
// and the set-up of the daily computation.
#pragma once

#include <string>
#include <vector>

#include "console/outcome.hpp"
#include "daily/day_series.hpp"
#include "orbit/plane_crossings.hpp"
#include "precise/day_series.hpp"
#include "report/run_request.hpp"

namespace report {

// The header: the banner, the elements, the equinoxes, the plane crossings
// and the site.  Twelve lines, without line ends.
using HeaderLines = std::vector<std::string>;

// The banner: line 1 of the screen and of the report header.
inline constexpr const char* BANNER = "COMETEPH  -  comet ephemeris for the amateur observer";

// The Earth's crossings of the comet's orbital plane, from the elements as given.
orbit::CrossingDates crossingsOf(const orbit::CometElements& elements);

// The two crossings in date order as "1997-01-02T18:49Z" (UT to the
// minute), for the lists that are read by date; the header keeps the order
// they are found in.  A crossing that is not a date is left out.
std::vector<std::string> planeCrossingsInDateOrder(const orbit::CometElements& elements);

HeaderLines headerLines(const RunRequest& request);

// The elements referred to 1950.0 (where the comet position works), the site
// in the daily computation's units, its zone clock and the days asked for.
daily::DailySetup dailySetupOf(const RunRequest& request);

// The same for the precise method: the orbit the request asks for (a
// perturbed one integrated from the elements' epoch of osculation), the
// site on the ellipsoid with its elevation, the clock read at each
// instant.  Stops when the elements give no such orbit.
console::Result<precise::DaySetup> preciseSetupOf(const RunRequest& request);

// The observer of the precise method at the site.
precise::Observer observerOf(const site::ObserverSite& site);

// The orbit of the precise method for the elements (with the model asked
// for); empty when the elements give none.
std::optional<precise::CometOrbit> preciseOrbitOf(const orbit::CometElements& elements, OrbitModel model);

}  // namespace report
