#include "site/site_file.hpp"

#include <cmath>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "console/items.hpp"
#include "console/names.hpp"
#include "console/text_file.hpp"

namespace site {

namespace {

const char* const ITEM_NAMES[] = {"the longitude", "the latitude", "the time zone", "the location name",
                                  "the daylight saving flag"};

// Why the read of item `index` (0 to 4) failed.
std::string itemProblem(std::size_t index, console::ItemFailure failure) {
    if (failure == console::ItemFailure::EndOfText) {
        if (index == 0) return "the file is empty";
        return "it holds " + std::to_string(index) + " of its 5 items";
    }
    const std::string item = "item " + std::to_string(index + 1) + " (" + ITEM_NAMES[index] + ")";
    if (failure == console::ItemFailure::NotANumber) return item + " is not a number";
    return item + ": " + std::string(console::itemFailureText(failure));
}

// Read wide and kept at 32 bits: a number too large for them becomes an
// infinity, which the site check then names.
std::variant<float, console::ItemFailure> readNumber(console::ItemReader& items) {
    const console::ItemRead item = items.next(console::ValueType::Double);
    if (const auto* failure = std::get_if<console::ItemFailure>(&item)) return *failure;
    return float(std::get<double>(std::get<console::Value>(item)));
}

std::variant<std::string, console::ItemFailure> readText(console::ItemReader& items) {
    const console::ItemRead item = items.next(console::ValueType::Text);
    if (const auto* failure = std::get_if<console::ItemFailure>(&item)) return *failure;
    return std::get<std::string>(std::get<console::Value>(item));
}

}  // namespace

std::variant<ObserverSite, std::string> parseSiteFile(std::string_view text) {
    console::ItemReader items(text);
    ObserverSite site;
    float* const numbers[] = {&site.longitudeWestDeg, &site.latitudeDeg, &site.zoneNumber, nullptr, &site.dstInSummer};
    for (std::size_t i = 0; i < 5; ++i) {
        if (numbers[i] == nullptr) {
            auto name = readText(items);
            if (const auto* failure = std::get_if<console::ItemFailure>(&name)) return itemProblem(i, *failure);
            site.locationName = console::printableText(std::get<std::string>(name));
        } else {
            auto value = readNumber(items);
            if (const auto* failure = std::get_if<console::ItemFailure>(&value)) return itemProblem(i, *failure);
            *numbers[i] = std::get<float>(value);
        }
    }
    // A sixth item, when there is one, names the zone of the site's clock.
    const auto zoneName = readText(items);
    if (const auto* failure = std::get_if<console::ItemFailure>(&zoneName)) {
        if (*failure == console::ItemFailure::EndOfText) return site;
        return "item 6 (the time zone name): " + std::string(console::itemFailureText(*failure));
    }
    if (const std::string& zone = std::get<std::string>(zoneName); !zone.empty()) {
        tz::ZoneLookup lookup = tz::findZone(zone);
        if (!lookup.zone) return console::printableText(lookup.reason);
        site.namedZone = std::move(lookup.zone);
    }
    // A seventh, when there is one, is the site's elevation.
    const auto elevation = readNumber(items);
    if (const auto* failure = std::get_if<console::ItemFailure>(&elevation)) {
        if (*failure == console::ItemFailure::EndOfText) return site;
        if (*failure == console::ItemFailure::NotANumber) return "item 7 (the elevation) is not a number";
        return "item 7 (the elevation): " + std::string(console::itemFailureText(*failure));
    }
    site.elevationM = std::get<float>(elevation);
    return site;
}

std::string siteFileText(const ObserverSite& site) {
    std::vector<console::Value> record{site.longitudeWestDeg, site.latitudeDeg, site.zoneNumber, site.locationName,
                                       site.dstInSummer};
    // The elevation follows the zone name, an empty one when the clock is a
    // zone number; a site at 0 m keeps the file a reader of five or six
    // items has always read.
    if (site.namedZone || site.elevationM != 0)
        record.emplace_back(site.namedZone ? site.namedZone->name : std::string());
    if (site.elevationM != 0) record.emplace_back(site.elevationM);
    return console::recordText(record) + "\r\n";
}

StoredSite readSiteFile() { return readSiteFileAt(SITE_FILE_NAME); }

StoredSite readSiteFileAt(const std::string& path) {
    StoredSite stored;
    auto text = console::readTextFile(path);
    if (const auto* problem = std::get_if<console::FileProblem>(&text)) {
        // Nothing there at all is the first run; anything else is a file
        // the user has and should hear about.
        if (!problem->missing) stored.problem = problem->reason;
        return stored;
    }
    auto parsed = parseSiteFile(std::get<std::string>(text));
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        stored.problem = std::move(*problem);
    } else {
        stored.site = std::move(std::get<ObserverSite>(parsed));
    }
    return stored;
}

console::Result<console::OutputPtr> beginSiteFile() { return beginSiteFileAt(SITE_FILE_NAME); }

console::Result<console::OutputPtr> beginSiteFileAt(const std::string& path) {
    // The program's store: a link there is replaced whatever it leads to,
    // so that the site is kept.
    return console::openFileOutput(path, console::LinkToDevice::Replace);
}

console::Status writeSiteFile(console::Output& file, const ObserverSite& site) {
    if (auto written = file.write(siteFileText(site)); !written) return written;
    return file.finish();
}

}  // namespace site
