#include "cli/site_options.hpp"

#include <CLI/CLI.hpp>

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
    }
    return site;
}

}  // namespace cli
