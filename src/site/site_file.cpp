#include "site/site_file.hpp"

#include <cmath>
#include <vector>

#include "console/channels.hpp"
#include "console/names.hpp"

namespace site {

namespace {

constexpr int SITE_CHANNEL = 1;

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

}  // namespace

std::optional<ObserverSite> readSiteFile() {
    ObserverSite site;
    if (!console::openChannel(SITE_CHANNEL, SITE_FILE_NAME, console::Mode::Read)) return std::nullopt;
    bool failed = false;
    // Five read steps: one that fails leaves its value as it was and the
    // next one is still tried.
    if (auto v = readNumber(SITE_CHANNEL)) site.longitude = *v; else failed = true;
    if (auto v = readNumber(SITE_CHANNEL)) site.latitude = *v; else failed = true;
    if (auto v = readNumber(SITE_CHANNEL)) site.zoneNumber = *v; else failed = true;
    if (auto v = readText(SITE_CHANNEL)) site.locationName = console::printableText(*v); else failed = true;
    if (auto v = readNumber(SITE_CHANNEL)) site.dstInSummer = *v; else failed = true;
    if (!console::closeChannel(SITE_CHANNEL)) failed = true;
    if (failed) return std::nullopt;
    return site;
}

console::Status beginSiteFile() { return console::openChannel(SITE_CHANNEL, SITE_FILE_NAME, console::Mode::Write); }

console::Status writeSiteFile(const ObserverSite& site) {
    const std::vector<console::Value> record{site.longitude, site.latitude, site.zoneNumber,
                                             site.locationName, site.dstInSummer};
    if (auto written = console::writeRecord(SITE_CHANNEL, record); !written) return written;
    return console::closeChannel(SITE_CHANNEL);
}

}  // namespace site
