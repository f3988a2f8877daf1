// `cometeph tonight`: which comets of a catalogue can be seen from the site
// on a night or a run of nights.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "cli/site_options.hpp"
#include "cli/tonight_output.hpp"
#include "elements/catalogue.hpp"
#include "civil/zone_clock.hpp"
#include "console/channels.hpp"
#include "site/site_file.hpp"
#include "survey/catalogue_survey.hpp"
#include "tz/named_zone.hpp"

namespace cli {

namespace {

constexpr long long MAX_NIGHTS = 3660;
constexpr long long MAX_THREADS = 1024;

struct TonightOptions {
    std::string elements;   // --elements FILE
    std::string date;       // --date YYYY-MM-DD; empty: today on the site's clock
    std::string nights = "1";
    std::string limitMag;   // --limit-mag; empty: no limit
    std::string minAlt = "10";
    std::string sunAlt = "-12";
    std::string threads;    // empty: one a core
    std::string format = "text";
    std::string output = "-";
    SiteOptions site;
};

// The offsets of the site's clock, the report's own.
std::function<std::optional<double>(survey::CivilDate)> offsetsOf(civil::ZoneClock clock) {
    return [clock = std::move(clock)](survey::CivilDate date) -> std::optional<double> {
        const civil::ZoneOfDay zone = clock.on(civil::Date{float(date.year), float(date.month), double(date.day)});
        if (!zone.label) return std::nullopt;
        return -zone.utOffsetHours();
    };
}

// The site from coordinates on the command line; a refusal names the option.
std::variant<TonightSite, SiteRefusal> siteOfCoordinates(const SiteCoordinates& c) {
    TonightSite site;
    site.place.latitudeDeg = float(c.latitudeDeg);
    site.place.longitudeWestDeg = float(-c.longitudeDeg);
    site.name = c.name;
    if (!c.tzName.empty()) {
        tz::ZoneLookup found = tz::findZone(c.tzName);
        if (!found.zone) return SiteRefusal{"--tz", found.reason};
        site.utOffsetHours = offsetsOf(civil::ZoneClock::named(std::move(*found.zone)));
    } else if (c.zoneHours) {
        const float zoneNumber = float(-*c.zoneHours - 4.0);
        site.utOffsetHours =
            offsetsOf(civil::ZoneClock::northAmerican(zoneNumber, c.dst ? 1.0f : 0.0f, site.place.longitudeWestDeg));
    }
    return site;
}

// The site of the site file in the current folder, or why there is none.
std::variant<TonightSite, std::string> siteOfFile() {
    const site::StoredSite read = site::readSiteFile();
    if (!read.site)
        return std::string("no usable site file ") + site::SITE_FILE_NAME + " here" +
               (read.problem.empty() ? "" : " (" + read.problem + ")") + ": give --lat and --lon with --tz or --zone";
    const site::ObserverSite& stored = *read.site;
    TonightSite site;
    site.place.latitudeDeg = stored.latitude;
    site.place.longitudeWestDeg = stored.longitude;
    site.name = stored.locationName;
    // The report's clock of the site: its named zone when the file has one.
    site.utOffsetHours = offsetsOf(stored.namedZone ? civil::ZoneClock::named(*stored.namedZone)
                                                    : civil::ZoneClock::northAmerican(stored.zoneNumber,
                                                                                      stored.dstInSummer,
                                                                                      stored.longitude));
    return site;
}

// Today's date on the site's clock.
std::optional<survey::CivilDate> today(const TonightSite& site) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double jd = 2440587.5 + std::chrono::duration<double>(now).count() / 86400.0;
    const survey::CivilDate utDate = survey::dateOfJulianDay(std::floor(jd - 0.5) + 0.5);
    const auto offset = site.utOffsetHours ? site.utOffsetHours(utDate) : std::optional<double>(0.0);
    if (!offset) return std::nullopt;
    return survey::dateOfJulianDay(std::floor(jd + *offset / 24.0 - 0.5) + 0.5);
}

// The channel of the list file: written to a private temporary file beside
// it, which takes the file's name once complete.
constexpr int LIST_CHANNEL = 4;

// Writes the text to standard output, or to the file, which an existing
// file is replaced by only when the whole list is written.
bool writeOutput(const std::string& path, const std::string& text, std::string& why) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) == 0) return true;
        why = "cannot write the list to standard output";
        return false;
    }
    console::Status done = console::openChannel(LIST_CHANNEL, path, console::Mode::Write);
    if (done) done = console::printItems(LIST_CHANNEL, text, false);
    if (done) done = console::closeChannel(LIST_CHANNEL);
    if (done) return true;
    console::abandonAllChannels();
    why = done.stop().message;
    return false;
}

int runTonight(const TonightOptions& o) {
    const auto nights = wholeNumberIn(o.nights, 1, MAX_NIGHTS);
    if (auto r = refusalOf(nights)) return usageError("--nights", r->reason);
    survey::SurveyRequest request;
    request.nights = int(std::get<long long>(nights));
    if (!o.limitMag.empty()) {
        const auto limit = numberIn(o.limitMag, -30, 40);
        if (auto r = refusalOf(limit)) return usageError("--limit-mag", r->reason);
        request.limits.limitMagnitude = std::get<double>(limit);
    }
    const auto minAlt = numberIn(o.minAlt, -90, 90);
    if (auto r = refusalOf(minAlt)) return usageError("--min-alt", r->reason);
    request.limits.minAltitudeDeg = std::get<double>(minAlt);
    const auto sunAlt = numberIn(o.sunAlt, -90, 90);
    if (auto r = refusalOf(sunAlt)) return usageError("--sun-alt", r->reason);
    request.limits.sunAltitudeDeg = std::get<double>(sunAlt);
    if (!o.threads.empty()) {
        const auto threads = wholeNumberIn(o.threads, 1, MAX_THREADS);
        if (auto r = refusalOf(threads)) return usageError("--threads", r->reason);
        request.threads = unsigned(std::get<long long>(threads));
    }
    const auto format = oneOf(o.format, {"text", "csv", "json"});
    if (auto r = refusalOf(format)) return usageError("--format", r->reason);
    std::optional<IsoDate> date;
    if (!o.date.empty()) {
        const auto d = isoDateOf(o.date);
        if (auto r = refusalOf(d)) return usageError("--date", r->reason);
        date = std::get<IsoDate>(d);
    }
    const auto choice = siteChoiceOf(o.site);
    if (auto r = std::get_if<SiteRefusal>(&choice)) return usageError(r->option, r->reason);
    const SiteChoice& chosen = std::get<SiteChoice>(choice);
    TonightSite site;
    if (const auto* coordinates = std::get_if<SiteCoordinates>(&chosen)) {
        auto resolved = siteOfCoordinates(*coordinates);
        if (auto r = std::get_if<SiteRefusal>(&resolved)) return usageError(r->option, r->reason);
        site = std::move(std::get<TonightSite>(resolved));
    } else if (std::get<SiteFile>(chosen).path != site::SITE_FILE_NAME) {
        return runFailure("--site: only the site file of the current folder is read for now; give --lat and --lon");
    } else {
        auto stored = siteOfFile();
        if (auto why = std::get_if<std::string>(&stored)) return runFailure(*why);
        site = std::move(std::get<TonightSite>(stored));
    }
    request.site = site.place;
    if (date) {
        request.firstNight = {date->year, date->month, date->day};
    } else {
        const auto now = today(site);
        if (!now) return runFailure("today's date on the site's clock cannot be found");
        request.firstNight = *now;
    }

    const auto catalogue = elements::readCatalogueFile(o.elements);
    if (!catalogue) return runFailure("cannot read " + o.elements);
    const std::string skipped = elements::malformedSummary(catalogue->counts);
    if (catalogue->comets.empty())
        return runFailure(o.elements + " holds no comet line" + (skipped.empty() ? "" : ": " + skipped));
    if (!skipped.empty()) std::fprintf(stderr, "cometeph: %s: %s (skipped)\n", o.elements.c_str(), skipped.c_str());

    const std::vector<survey::CometSurvey> comets = survey::surveyCatalogue(catalogue->comets, request);
    const TonightListing listing{request, site, comets};
    const std::string& kind = std::get<std::string>(format);
    const std::string text =
        kind == "csv" ? tonightCsv(listing) : kind == "json" ? tonightJson(listing) : tonightText(listing);
    std::string why;
    if (!writeOutput(o.output, text, why)) return runFailure(why);
    return 0;
}

}  // namespace

Command addTonightCommand(CLI::App& app) {
    auto options = std::make_shared<TonightOptions>();
    CLI::App* command = app.add_subcommand(
        "tonight", "List the comets of a catalogue that can be seen from the site on a night or a run of nights");
    command->add_option("--elements", options->elements,
                        "Catalogue in the Minor Planet Center's one-line format (CometEls.txt)")
        ->type_name("FILE")
        ->required();
    command->add_option("--date", options->date,
                        "The night that begins on the evening of this local date (default: today on the site's clock)")
        ->type_name("YYYY-MM-DD");
    command->add_option("--nights", options->nights, "Number of nights, 1 to 3660 (default: 1)")->type_name("N");
    command->add_option("--limit-mag", options->limitMag,
                        "List only comets brighter than this total magnitude (default: no limit; comets "
                        "without H and k are then listed with their magnitude unknown)")
        ->type_name("MAG");
    command->add_option("--min-alt", options->minAlt,
                        "The comet must stand higher than this, degrees above the horizon (default: 10)")
        ->type_name("DEG");
    command->add_option("--sun-alt", options->sunAlt,
                        "...while the Sun stands lower than this, degrees (default: -12, the end of nautical twilight)")
        ->type_name("DEG");
    command->add_option("--threads", options->threads, "Threads to spread the comets over (default: one a core)")
        ->type_name("N");
    command->add_option("--format", options->format, "text (a table to read), csv or json (default: text)")
        ->type_name("text|csv|json");
    command->add_option("--output", options->output,
                        "File to write, replaced only once the list is complete; - for standard output (default: -)")
        ->type_name("FILE");
    addSiteOptions(*command, options->site);
    command->footer(
        "Each night begins on the evening of its date and ends the next morning. A comet is listed when,\n"
        "some time while the Sun is below --sun-alt, it stands above --min-alt; its best moment is when\n"
        "it stands highest then. Brightest first.\n"
        "Examples:\n"
        "  cometeph tonight --elements CometEls.txt --lat 45.5 --lon -73.57 --tz America/Toronto --limit-mag 12\n"
        "  cometeph tonight --elements CometEls.txt --date 2026-01-15 --nights 30 --lat -33.87 --lon 151.21 \\\n"
        "      --tz Australia/Sydney --format csv --output january.csv");
    return {command, [options] { return runTonight(*options); }};
}

}  // namespace cli
