// Where the observer stands, from the command line: a site file, or
// coordinates with a clock.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli/option_values.hpp"

namespace CLI {
class App;
}

namespace cli {

// The options as typed; empty strings are options not given.
struct SiteOptions {
    std::string siteFile;  // --site
    std::string lat, lon;  // --lat, --lon: decimal degrees, north and east positive
    std::string tz;        // --tz AREA/CITY
    std::string zone;      // --zone HOURS: the standard time's offset from UT
    std::string dst;       // --dst yes|no: the North American daylight-saving law
    std::string name;      // --name
};

void addSiteOptions(CLI::App& command, SiteOptions& options);

// Coordinates given on the command line, checked.
struct SiteCoordinates {
    double latitudeDeg = 0;   // north positive
    double longitudeDeg = 0;  // east positive, as typed
    std::string name;
    std::string tzName;                 // set: the clock of this zone of the time zone database
    std::optional<double> zoneHours;    // set: this offset from UT (local = UT + zoneHours)
    bool dst = false;                   // with zoneHours: the North American law
};

// The site file to read (the one named, or the one of the current folder),
// or the coordinates.  A refusal names the option at fault in `option`.
struct SiteFile {
    std::string path;
};
using SiteChoice = std::variant<SiteFile, SiteCoordinates>;
struct SiteRefusal {
    std::string option;
    std::string reason;
};
std::variant<SiteChoice, SiteRefusal> siteChoiceOf(const SiteOptions& options);

}  // namespace cli
