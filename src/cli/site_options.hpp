// Where the observer stands, from the command line: a site file, or
// coordinates with a clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "civil/zone_clock.hpp"
#include "cli/option_values.hpp"
#include "site/observer_site.hpp"
#include "tz/named_zone.hpp"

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
    std::string elevation; // --elevation METRES: with a site file too, in place of the file's
};

void addSiteOptions(CLI::App& command, SiteOptions& options);

// Coordinates given on the command line, checked.
struct SiteCoordinates {
    double latitudeDeg = 0;   // north positive
    double longitudeEastDeg = 0;  // east positive, as typed
    std::string name;
    std::string tzName;                 // set: the clock of this zone of the time zone database
    std::optional<double> zoneHours;    // set: this offset from UT (local = UT + zoneHours)
    bool dst = false;                   // with zoneHours: the North American law
};

// The --elevation given, checked; empty when not given.
Checked<std::optional<double>> elevationOf(const SiteOptions& options);

// The site file to read (the one named; without one, the current folder's
// NOCTAVIR.DAT, else the one `cometeph site` keeps), or the coordinates.  A refusal names the option at fault in `option`.
struct SiteFile {
    std::string path;
};
using SiteChoice = std::variant<SiteFile, SiteCoordinates>;
using SiteRefusal = OptionFailure;
std::variant<SiteChoice, SiteRefusal> siteChoiceOf(const SiteOptions& options);

// The Julian day (UT) of an instant of the system clock.
double julianDayOf(std::chrono::system_clock::time_point instant);

// The site a command computes for: the observer's site as the site file
// holds it (degrees west and north positive, the zone number, the display
// parts from the degrees) and, with --tz, the zone whose clock it keeps.
struct CommandSite {
    site::ObserverSite site;  // a --tz zone in site.namedZone

    // The clock of every time of the day: the named zone's, else the zone
    // number's with its daylight-saving habit.
    civil::ZoneClock zoneClock() const;

    // Today's date on that clock at the instant `now`; empty when the clock
    // has no offset for it.
    std::optional<IsoDate> today(std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

    // The date of a date option: the one given, or today or tomorrow on that
    // clock at the instant `now`.
    std::optional<IsoDate> dateOf(const DateOption& option,
                                  std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;
};

// A site file read with the dialogue's checks of its values; a file that
// cannot be read or used fails with status 1.
std::variant<CommandSite, OptionFailure> siteFromFile(const std::string& path);

// The site of checked coordinates with their clock; an unknown --tz zone
// is a usage error.
std::variant<CommandSite, OptionFailure> siteFromCoordinates(const SiteCoordinates& given);

// The site of the options: the site file read (with the dialogue's checks
// of its values), or the coordinates with their clock.  A site file that
// cannot be read fails with status 1; everything else refused is a usage
// error.
std::variant<CommandSite, OptionFailure> commandSiteOf(const SiteOptions& options);

}  // namespace cli
