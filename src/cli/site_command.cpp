// `cometeph site`: the site the commands use when they are given none,
// kept in the user's configuration folder; alone, it shows that site.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>

#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "cli/report_output.hpp"
#include "cli/site_options.hpp"
#include "cli/user_files.hpp"
#include "civil/zone_clock.hpp"
#include "console/file_output.hpp"
#include "console/names.hpp"
#include "site/site_file.hpp"

namespace cli {

namespace {

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "UT-5, daylight saving by the North American law", "Europe/Paris".
std::string clockText(const site::ObserverSite& site) {
    if (site.namedZone) return site.namedZone->name + ", daylight saving by the zone's own law";
    const double ahead = -civil::standardHoursBehindUt(site.zoneNumber);
    std::string text = "UT" + std::string(ahead < 0 ? "-" : "+") + fixed(std::fabs(ahead), std::fmod(ahead, 1.0) == 0 ? 0 : 1);
    return text + (site.dstInSummer != 0 ? ", daylight saving by the North American law" : ", no daylight saving");
}

std::string siteText(const site::ObserverSite& site) {
    return "  Name:      " + console::printableText(site.locationName) + "\n" +
           "  Latitude:  " + fixed(std::fabs(site.latitudeDeg), 4) + (site.latitudeDeg < 0 ? " S" : " N") + "\n" +
           "  Longitude: " + fixed(std::fabs(site.longitudeWestDeg), 4) + (site.longitudeWestDeg < 0 ? " E" : " W") +
           "\n" +
           "  Clock:     " + clockText(site) + "\n" +
           "  Elevation: " + fixed(site.elevationM, 0) + " m\n";
}

// What the commands run in this folder take instead, when there is one.
std::string folderNote() {
    if (!console::nameExists(site::SITE_FILE_NAME)) return {};
    return std::string("Commands run in this folder take its own ") + site::SITE_FILE_NAME + " instead.\n";
}

int showSite(const std::string& path) {
    if (!console::nameExists(path))
        return reportFailure({"", "no site kept yet in " + homeShortened(path) +
                                      ": keep one with 'cometeph site --lat DEG --lon DEG --tz AREA/CITY'",
                              1});
    const auto kept = siteFromFile(path);
    if (const auto* failed = std::get_if<OptionFailure>(&kept)) return reportFailure({"", failed->reason, 1});
    return writeWholeOutput("-", "Site kept in " + homeShortened(path) + ":\n" +
                                     siteText(std::get<CommandSite>(kept).site) + folderNote());
}

int keepSite(const SiteOptions& o, const std::string& path) {
    if (o.lat.empty() && o.lon.empty())
        return usageError("--lat/--lon", "the site's coordinates are needed: cometeph site --lat DEG --lon DEG "
                                         "--tz AREA/CITY (or --zone HOURS)");
    const auto choice = siteChoiceOf(o);
    if (const auto* refused = std::get_if<SiteRefusal>(&choice)) return reportFailure(*refused);
    const auto elevation = elevationOf(o);
    if (const auto* r = refusalOf(elevation)) return usageError("--elevation", r->reason);
    auto made = siteFromCoordinates(std::get<SiteCoordinates>(std::get<SiteChoice>(choice)));
    if (const auto* failed = std::get_if<OptionFailure>(&made)) return reportFailure(*failed);
    site::ObserverSite site = std::get<CommandSite>(made).site;
    if (const auto& given = std::get<std::optional<double>>(elevation)) site.elevationM = float(*given);
    if (site.namedZone) site.zoneNumber = site::standardZoneNumber(*site.namedZone);

    if (const auto problem = makeFolderFor(path)) return runFailure(*problem);
    // Complete or not at all, as every file the program writes, and kept as
    // the dialogue keeps its site file.
    auto file = site::beginSiteFileAt(path);
    if (!file) return failedOutput(file.stop());
    if (const console::Status written = site::writeSiteFile(**file, site); !written) return failedOutput(written.stop());
    return writeWholeOutput("-", "Site kept in " + homeShortened(path) + ":\n" + siteText(site) + folderNote());
}

int runSite(const SiteOptions& o) {
    const auto path = configSitePath();
    if (!path) return runFailure(std::string("cannot keep a site: ") + NO_HOME_REASON);
    const bool anything = !o.lat.empty() || !o.lon.empty() || !o.tz.empty() || !o.zone.empty() || !o.dst.empty() ||
                          !o.name.empty() || !o.elevation.empty();
    return anything ? keepSite(o, *path) : showSite(*path);
}

}  // namespace

Command addSiteCommand(CLI::App& app) {
    auto options = std::make_shared<SiteOptions>();
    CLI::App* command = app.add_subcommand(
        "site", "Keep the site that report, chart and tonight use when given none; alone, show it");
    addSiteOptions(*command, *options);
    command->remove_option(command->get_option("--site"));
    command->footer(
        "The site is kept in $XDG_CONFIG_HOME/cometeph/NOCTAVIR.DAT (else ~/.config/cometeph/NOCTAVIR.DAT), in\n"
        "the site file's format, replaced only once complete. A command given no site takes NOCTAVIR.DAT\n"
        "in the folder it runs in when there is one, else this one.\n"
        "Examples:\n"
        "  cometeph site --lat 45.5 --lon -73.57 --tz America/Toronto --name Montreal --elevation 50\n"
        "  cometeph site --lat 51.48 --lon 0 --zone 0 --name Greenwich\n"
        "  cometeph site");
    return {command, [options] { return runSite(*options); }};
}

}  // namespace cli
