#include "cli/site_options.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "console/channels.hpp"
#include "console/names.hpp"
#include "site/site_checks.hpp"
#include "report/report_setup.hpp"
#include "site/site_file.hpp"

namespace cli {

void addSiteOptions(CLI::App& command, SiteOptions& options) {
    command.add_option("--site", options.siteFile,
                       "Site file to read (default: NOCTAVIR.DAT in the current folder when no "
                       "--lat/--lon is given)")
        ->type_name("FILE");
    command.add_option("--lat", options.lat, "Latitude, decimal degrees, north positive (-90 to 90)")
        ->type_name("DEG");
    command.add_option("--lon", options.lon,
                       "Longitude, decimal degrees, EAST positive (-180 to 180; the site file and the "
                       "questions count west positive)")
        ->type_name("DEG");
    command.add_option("--tz", options.tz, "Time zone of the clock, e.g. Europe/Paris, America/Toronto")
        ->type_name("AREA/CITY");
    command.add_option("--zone", options.zone,
                       "Instead of --tz: the standard time's offset from UT in hours, e.g. -5, 1, 5.5")
        ->type_name("HOURS");
    command.add_option("--dst", options.dst,
                       "With --zone: daylight saving by the North American law (default: no)")
        ->type_name("yes|no");
    command.add_option("--name", options.name, "Name of the site in the report (default: the coordinates)")
        ->type_name("TEXT");
    command.add_option("--elevation", options.elevation,
                       "Height of the site above sea level, metres, -500 to 9000 (default: the site file's, "
                       "else 0); used by the precise method")
        ->type_name("METRES");
}

Checked<std::optional<double>> elevationOf(const SiteOptions& options) {
    if (options.elevation.empty()) return std::optional<double>();
    const auto elevation = numberIn(options.elevation, site::MIN_ELEVATION_M, site::MAX_ELEVATION_M);
    if (const auto* r = refusalOf(elevation)) return *r;
    return std::optional<double>(std::get<double>(elevation));
}

std::variant<SiteChoice, SiteRefusal> siteChoiceOf(const SiteOptions& options) {
    const bool coordinates = !options.lat.empty() || !options.lon.empty();
    const bool clock = !options.tz.empty() || !options.zone.empty() || !options.dst.empty();
    if (!options.siteFile.empty()) {
        if (coordinates || clock || !options.name.empty())
            return SiteRefusal{"--site", "takes the whole site from the file; give either --site or "
                                         "--lat/--lon with --tz or --zone"};
        return SiteFile{options.siteFile};
    }
    if (!coordinates) {
        if (clock || !options.name.empty())
            return SiteRefusal{"--lat/--lon", "the site's coordinates are needed with --tz, --zone, --dst or --name"};
        return SiteFile{"NOCTAVIR.DAT"};
    }
    if (options.lat.empty()) return SiteRefusal{"--lat", "is needed with --lon"};
    if (options.lon.empty()) return SiteRefusal{"--lon", "is needed with --lat"};
    SiteCoordinates site;
    const auto lat = numberIn(options.lat, -90, 90);
    if (auto r = refusalOf(lat)) return SiteRefusal{"--lat", r->reason};
    site.latitudeDeg = std::get<double>(lat);
    const auto lon = numberIn(options.lon, -180, 180);
    if (auto r = refusalOf(lon)) return SiteRefusal{"--lon", r->reason};
    site.longitudeDeg = std::get<double>(lon);
    site.name = options.name;
    if (!options.tz.empty() && !options.zone.empty())
        return SiteRefusal{"--tz", "give either --tz or --zone, not both"};
    if (!options.tz.empty()) {
        if (!options.dst.empty())
            return SiteRefusal{"--dst", "goes with --zone; a --tz zone keeps its own daylight-saving law"};
        site.tzName = options.tz;
        return site;
    }
    if (options.zone.empty()) return SiteRefusal{"--tz", "the site's clock is needed: --tz AREA/CITY or --zone HOURS"};
    const auto zone = numberIn(options.zone, -12, 14);
    if (auto r = refusalOf(zone)) return SiteRefusal{"--zone", r->reason};
    site.zoneHours = std::get<double>(zone);
    if (!options.dst.empty()) {
        const auto dst = yesNo(options.dst);
        if (auto r = refusalOf(dst)) return SiteRefusal{"--dst", r->reason};
        site.dst = std::get<bool>(dst);
        // --dst yes is the North American law, which is not the law elsewhere.
        if (site.dst && !site::inTheAmericas(float(-site.longitudeDeg)))
            return SiteRefusal{"--dst", "yes is the North American law; outside the Americas the zone's own law "
                                        "needs its name: --tz AREA/CITY, such as Australia/Sydney"};
    }
    return site;
}

namespace {

// "45.5N 73.57W": the coordinates as typed, with their hemispheres.
std::string coordinateName(double latitudeDeg, double longitudeEastDeg) {
    const auto degrees = [](double value) {
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value));
        return ec == std::errc() ? std::string(buffer, end) : std::string("?");
    };
    return degrees(latitudeDeg) + (latitudeDeg < 0 ? "S " : "N ") + degrees(longitudeEastDeg) +
           (longitudeEastDeg < 0 ? "W" : "E");
}

std::variant<CommandSite, OptionFailure> siteFromFile(const SiteFile& file, bool named) {
    const std::string option = "--site";
    if (!named && !console::nameExists(file.path))
        return OptionFailure{"--site", "no site given: use --site FILE, or --lat and --lon with --tz or --zone "
                                       "(there is no " + file.path + " in the current folder either)"};
    const site::StoredSite stored = site::readSiteFileAt(file.path);
    if (!stored.site) {
        const std::string why = !console::nameExists(file.path) ? "no such file"
                                : stored.problem.empty()
                                    ? "not a site file (five items: longitude, latitude, zone, \"name\", "
                                      "daylight saving)"
                                    : "not a site file: " + stored.problem;
        return OptionFailure{option, "cannot read " + shownPath(file.path) + ": " + why, 1};
    }
    if (const auto problem = site::siteValueProblem(*stored.site))
        return OptionFailure{option, "cannot use " + shownPath(file.path) + ": " + *problem, 1};
    // Used as it always was, with a word on what would give its own clock.
    if (site::northAmericanLawProblem(*stored.site))
        std::fprintf(stderr,
                     "cometeph: %s: the site's daylight saving is the North American law, which is not its "
                     "zone's outside the Americas; for the zone's own give --lat, --lon and --tz AREA/CITY "
                     "(such as Europe/Paris)\n",
                     shownPath(file.path).c_str());
    // A stored site shows its angles from the degrees, as the dialogue shows it.
    return CommandSite{site::withDisplayParts(*stored.site)};
}

std::variant<CommandSite, OptionFailure> siteFromCoordinates(const SiteCoordinates& given) {
    CommandSite result;
    site::ObserverSite& site = result.site;
    site.locationName = console::printableText(
        given.name.empty() ? coordinateName(given.latitudeDeg, given.longitudeDeg) : given.name);
    // The program counts longitude west positive.
    site.longitude = float(-given.longitudeDeg);
    site.latitude = float(given.latitudeDeg);
    if (given.zoneHours) {
        site.zoneNumber = civil::zoneNumberOf(*given.zoneHours);
        site.dstInSummer = given.dst ? 1.0f : 0.0f;
    } else {
        tz::ZoneLookup lookup = tz::findZone(given.tzName);
        if (!lookup.zone) return OptionFailure{"--tz", lookup.reason};
        site.namedZone = std::move(lookup.zone);
    }
    result.site = site::withDisplayParts(site);
    return result;
}

}  // namespace

civil::ZoneClock CommandSite::zoneClock() const { return site::zoneClockOf(site); }

std::optional<IsoDate> CommandSite::today() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // The clock of the UT date: the local date is at most a day from it.
    const year_month_day ut{floor<days>(now)};
    const civil::ZoneOfDay zone =
        zoneClock().on({float(int(ut.year())), float(unsigned(ut.month())), double(unsigned(ut.day()))});
    if (!zone.label) return std::nullopt;
    const auto behind = duration<double, std::ratio<3600>>(zone.utOffsetHours());
    const year_month_day date{floor<days>(now - duration_cast<system_clock::duration>(behind))};
    return IsoDate{int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

std::variant<CommandSite, OptionFailure> commandSiteOf(const SiteOptions& options) {
    const auto choice = siteChoiceOf(options);
    if (const auto* refused = std::get_if<SiteRefusal>(&choice)) return *refused;
    const auto elevation = elevationOf(options);
    if (const auto* r = refusalOf(elevation)) return OptionFailure{"--elevation", r->reason};
    const auto& chosen = std::get<SiteChoice>(choice);
    auto site = std::holds_alternative<SiteFile>(chosen)
                    ? siteFromFile(std::get<SiteFile>(chosen), !options.siteFile.empty())
                    : siteFromCoordinates(std::get<SiteCoordinates>(chosen));
    const auto& given = std::get<std::optional<double>>(elevation);
    if (auto* found = std::get_if<CommandSite>(&site); found && given) found->site.elevationM = float(*given);
    return site;
}

}  // namespace cli
