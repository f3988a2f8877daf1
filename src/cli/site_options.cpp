#include "cli/site_options.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "cli/user_files.hpp"
#include "console/file_output.hpp"
#include "console/names.hpp"
#include "site/site_checks.hpp"
#include "report/report_setup.hpp"
#include "site/site_file.hpp"

namespace cli {

void addSiteOptions(CLI::App& command, SiteOptions& options) {
    command.add_option("--site", options.siteFile,
                       "Site file to read (default, when no --lat/--lon is given: NOCTAVIR.DAT in the current "
                       "folder, else the site 'cometeph site' keeps)")
        ->type_name("FILE");
    command.add_option("--lat", options.lat,
                       "Latitude: decimal degrees, north positive (-90 to 90), or with N or S "
                       "(45:30:00N, 33d52m12sS)")
        ->type_name("DEG");
    command.add_option("--lon", options.lon,
                       "Longitude: decimal degrees, EAST positive (-180 to 180; the site file and the "
                       "questions count west positive), or with E or W (73d34m05sW, 2:21:00E)")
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
    const auto lat = angleOf(options.lat, 90, 'N', 'S');
    if (auto r = refusalOf(lat)) return SiteRefusal{"--lat", r->reason};
    site.latitudeDeg = std::get<double>(lat);
    const auto lon = angleOf(options.lon, 180, 'E', 'W');
    if (auto r = refusalOf(lon)) return SiteRefusal{"--lon", r->reason};
    site.longitudeEastDeg = std::get<double>(lon);
    site.name = options.name;
    // Coordinates given with their hemisphere letters name the site as typed.
    const auto lettered = [](const std::string& text) {
        return !text.empty() && std::isalpha(static_cast<unsigned char>(text.back()));
    };
    if (site.name.empty() && (lettered(options.lat) || lettered(options.lon)))
        site.name = options.lat + " " + options.lon;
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
        if (site.dst && !site::inTheAmericas(float(-site.longitudeEastDeg)))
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

}  // namespace

std::variant<CommandSite, OptionFailure> siteFromFile(const std::string& path) {
    const std::string option = "--site";
    const site::StoredSite stored = site::readSiteFileAt(path);
    if (!stored.site) {
        const std::string why = !console::nameExists(path) ? "no such file"
                                : stored.problem.empty()
                                    ? "not a site file (five items: longitude, latitude, zone, \"name\", "
                                      "daylight saving)"
                                    : "not a site file: " + stored.problem;
        return OptionFailure{option, "cannot read " + shownPath(path) + ": " + why, 1};
    }
    if (const auto problem = site::siteValueProblem(*stored.site))
        return OptionFailure{option, "cannot use " + shownPath(path) + ": " + *problem, 1};
    // Used as it always was, with a word on what would give its own clock.
    if (site::northAmericanLawProblem(*stored.site))
        printProblem(shownPath(path) +
                     ": the site's daylight saving is the North American law, which is not its "
                     "zone's outside the Americas; for the zone's own give --lat, --lon and --tz AREA/CITY "
                     "(such as Europe/Paris)");
    // A stored site shows its angles from the degrees, as the dialogue shows it.
    return CommandSite{site::withDisplayParts(*stored.site)};
}

namespace {

// The site file of a command given no site: the current folder's, as the
// dialogue keeps it, else the one `cometeph site` keeps.
std::variant<std::string, OptionFailure> defaultSiteFile() {
    if (console::nameExists(site::SITE_FILE_NAME)) return std::string(site::SITE_FILE_NAME);
    const auto kept = configSitePath();
    if (kept && console::nameExists(*kept)) return *kept;
    return OptionFailure{"--site", std::string("no site given: use --site FILE, or --lat and --lon with --tz or --zone, "
                                               "or keep one with 'cometeph site' (there is no ") +
                                       site::SITE_FILE_NAME + " in the current folder nor " +
                                       (kept ? homeShortened(*kept) : std::string("a kept site: ") + NO_HOME_REASON) +
                                       ")"};
}

}  // namespace

std::variant<CommandSite, OptionFailure> siteFromCoordinates(const SiteCoordinates& given) {
    CommandSite result;
    site::ObserverSite& site = result.site;
    site.locationName = console::printableText(
        given.name.empty() ? coordinateName(given.latitudeDeg, given.longitudeEastDeg) : given.name);
    // The program counts longitude west positive.
    site.longitudeWestDeg = float(-given.longitudeEastDeg);
    site.latitudeDeg = float(given.latitudeDeg);
    if (given.zoneHours) {
        site.zoneNumber = civil::zoneNumberOf(*given.zoneHours);
        site.dstInSummer = given.dst ? 1.0f : 0.0f;
    } else {
        tz::ZoneLookup lookup = tz::findZone(given.tzName);
        if (!lookup.zone) return OptionFailure{"--tz", lookup.reason, lookup.databaseFault ? 1 : 2};
        site.namedZone = std::move(lookup.zone);
    }
    result.site = site::withDisplayParts(site);
    return result;
}


civil::ZoneClock CommandSite::zoneClock() const { return site::zoneClockOf(site); }

double julianDayOf(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    constexpr double UNIX_EPOCH_JD = 2440587.5;
    return UNIX_EPOCH_JD + double(duration_cast<seconds>(instant.time_since_epoch()).count()) / 86400.0;
}

std::optional<IsoDate> CommandSite::today(std::chrono::system_clock::time_point now) const {
    using namespace std::chrono;
    // The clock as it reads now, the night the clocks change too.
    const civil::ClockAtInstant clock = zoneClock().at(julianDayOf(now));
    if (!clock.label) return std::nullopt;
    const auto ahead = duration<double, std::ratio<3600>>(clock.hoursAheadOfUt);
    const year_month_day date{floor<days>(now + duration_cast<system_clock::duration>(ahead))};
    return IsoDate{int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

std::optional<IsoDate> CommandSite::dateOf(const DateOption& option, std::chrono::system_clock::time_point now) const {
    if (option.date) return option.date;
    const auto today = this->today(now);
    if (!today) return std::nullopt;
    return daysAfter(*today, option.daysFromToday);
}

namespace {

// A clock more than three hours from the site's mean solar time is nearly
// always a longitude of the wrong sign (a western site given positive): the
// run goes on, with one line saying so.
constexpr double FAR_FROM_SOLAR_TIME_H = 3.0;

void noteClockFarFromSolarTime(const CommandSite& chosen, bool fromFile) {
    const civil::ClockAtInstant clock = chosen.zoneClock().at(julianDayOf(std::chrono::system_clock::now()));
    if (!clock.label) return;
    const double standardHours = clock.hoursAheadOfUt - (clock.daylightSaving ? 1.0 : 0.0);
    const double eastDeg = -double(chosen.site.longitudeWestDeg);
    const double solarHours = eastDeg / 15.0;
    // Hours apart on the dial, so that UT+12 and UT-12 are next to each other.
    double apart = std::fabs(std::fmod(standardHours - solarHours, 24.0));
    if (apart > 12.0) apart = 24.0 - apart;
    if (!(apart > FAR_FROM_SOLAR_TIME_H)) return;
    char zone[32];
    const auto [end, ec] = std::to_chars(zone, zone + sizeof zone, std::fabs(standardHours));
    const std::string offset = std::string(standardHours < 0 ? "UT-" : "UT+") +
                               (ec == std::errc() ? std::string(zone, end) : std::string("?"));
    std::fprintf(stderr,
                 "cometeph: the site's clock (%s) is %.1f hours from the mean solar time of its longitude, "
                 "%.2f %c; %s\n",
                 offset.c_str(), apart, std::fabs(eastDeg), eastDeg < 0 ? 'W' : 'E',
                 fromFile ? "check the site file's longitude (west positive there) and zone"
                          : "--lon counts east positive, so a site west of Greenwich has a negative --lon");
}

}  // namespace

std::variant<CommandSite, OptionFailure> commandSiteOf(const SiteOptions& options) {
    const auto choice = siteChoiceOf(options);
    if (const auto* refused = std::get_if<SiteRefusal>(&choice)) return *refused;
    const auto elevation = elevationOf(options);
    if (const auto* r = refusalOf(elevation)) return OptionFailure{"--elevation", r->reason};
    const auto& chosen = std::get<SiteChoice>(choice);
    std::variant<CommandSite, OptionFailure> site;
    if (std::holds_alternative<SiteFile>(chosen)) {
        std::variant<std::string, OptionFailure> path = std::get<SiteFile>(chosen).path;
        if (options.siteFile.empty()) path = defaultSiteFile();
        if (const auto* failed = std::get_if<OptionFailure>(&path)) return *failed;
        site = siteFromFile(std::get<std::string>(path));
    } else {
        site = siteFromCoordinates(std::get<SiteCoordinates>(chosen));
    }
    const auto& given = std::get<std::optional<double>>(elevation);
    if (auto* found = std::get_if<CommandSite>(&site); found && given) found->site.elevationM = float(*given);
    if (const auto* found = std::get_if<CommandSite>(&site))
        noteClockFarFromSolarTime(*found, std::holds_alternative<SiteFile>(chosen));
    return site;
}

}  // namespace cli
