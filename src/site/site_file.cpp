#include "site/site_file.hpp"

#include <cmath>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "console/channels.hpp"
#include "console/names.hpp"

namespace site {

namespace {

constexpr int SITE_CHANNEL = 1;

const char* const ITEM_NAMES[] = {"the longitude", "the latitude", "the time zone", "the location name",
                                  "the daylight saving flag"};

// Why the read of item `index` (0 to 4) failed.
std::string itemProblem(std::size_t index) {
    const std::string& reason = console::lastChannelError().reason;
    if (reason == "end of file") {
        if (index == 0) return "the file is empty";
        return "it holds " + std::to_string(index) + " of its 5 items";
    }
    const std::string item = "item " + std::to_string(index + 1) + " (" + ITEM_NAMES[index] + ")";
    if (reason == "not a number") return item + " is not a number";
    return item + ": " + reason;
}

// Read wide and kept at 32 bits: a number too large for them becomes an
// infinity, which the site check then names.
std::optional<float> readNumber(int channel) {
    auto item = console::readItem(channel, console::ValueType::Double);
    if (!item) return std::nullopt;
    const double* value = std::get_if<double>(&*item);
    if (value == nullptr) return std::nullopt;
    return float(*value);
}

std::optional<std::string> readText(int channel) {
    auto item = console::readItem(channel, console::ValueType::Text);
    if (!item) return std::nullopt;
    const std::string* value = std::get_if<std::string>(&*item);
    if (value == nullptr) return std::nullopt;
    return *value;
}

// The five items in order; the first that fails names the problem.
std::variant<ObserverSite, std::string> readItems() {
    ObserverSite site;
    float* const numbers[] = {&site.longitude, &site.latitude, &site.zoneNumber, nullptr, &site.dstInSummer};
    for (std::size_t i = 0; i < 5; ++i) {
        if (numbers[i] == nullptr) {
            auto name = readText(SITE_CHANNEL);
            if (!name) return itemProblem(i);
            site.locationName = console::printableText(*name);
        } else {
            auto value = readNumber(SITE_CHANNEL);
            if (!value) return itemProblem(i);
            *numbers[i] = *value;
        }
    }
    // A sixth item, when there is one, names the zone of the site's clock.
    if (auto zoneName = readText(SITE_CHANNEL); zoneName && !zoneName->empty()) {
        tz::ZoneLookup lookup = tz::findZone(*zoneName);
        if (!lookup.zone) return console::printableText(lookup.reason);
        site.namedZone = std::move(lookup.zone);
    } else if (!zoneName) {
        if (console::lastChannelError().reason == "end of file") return site;
        return "item 6 (the time zone name): " + console::lastChannelError().reason;
    }
    // A seventh, when there is one, is the site's elevation.
    if (auto elevation = readNumber(SITE_CHANNEL)) {
        site.elevationM = *elevation;
    } else if (console::lastChannelError().reason != "end of file") {
        if (console::lastChannelError().reason == "not a number") return "item 7 (the elevation) is not a number";
        return "item 7 (the elevation): " + console::lastChannelError().reason;
    }
    return site;
}

}  // namespace

StoredSite readSiteFile() { return readSiteFileAt(SITE_FILE_NAME); }

StoredSite readSiteFileAt(const std::string& path) {
    StoredSite stored;
    if (const console::Status opened = console::openChannel(SITE_CHANNEL, path, console::Mode::Read);
        !opened) {
        // Nothing there at all is the first run; anything else is a file
        // the user has and should hear about.
        std::error_code ec;
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found)
            stored.problem = console::lastChannelError().reason;
        return stored;
    }
    auto read = readItems();
    const console::Status closed = console::closeChannel(SITE_CHANNEL);
    if (auto* problem = std::get_if<std::string>(&read)) {
        stored.problem = *problem;
    } else if (!closed) {
        stored.problem = console::lastChannelError().reason;
    } else {
        stored.site = std::move(std::get<ObserverSite>(read));
    }
    return stored;
}

console::Status beginSiteFile(const std::string& path) {
    return console::openChannel(SITE_CHANNEL, path, console::Mode::Write);
}

console::Status writeSiteFile(const ObserverSite& site) {
    std::vector<console::Value> record{site.longitude, site.latitude, site.zoneNumber, site.locationName,
                                       site.dstInSummer};
    // The elevation follows the zone name, an empty one when the clock is a
    // zone number; a site at 0 m keeps the file a reader of five or six
    // items has always read.
    if (site.namedZone || site.elevationM != 0)
        record.emplace_back(site.namedZone ? site.namedZone->name : std::string());
    if (site.elevationM != 0) record.emplace_back(site.elevationM);
    if (auto written = console::writeRecord(SITE_CHANNEL, record); !written) return written;
    return console::closeChannel(SITE_CHANNEL);
}

}  // namespace site
