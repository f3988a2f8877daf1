#include "site/site_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/channels.hpp"

namespace site {

namespace {

constexpr int SITE_CHANNEL = 1;

std::optional<float> readNumber(int channel) {
    auto item = console::readItem(channel, console::ValueType::Single);
    if (!item) return std::nullopt;
    const float* value = std::get_if<float>(&*item);
    // An overflowing or otherwise non-finite item is no site a person typed.
    if (value == nullptr || !std::isfinite(*value)) return std::nullopt;
    return *value;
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
    if (auto v = readText(SITE_CHANNEL)) site.locationName = *v; else failed = true;
    if (auto v = readNumber(SITE_CHANNEL)) site.dstInSummer = *v; else failed = true;
    if (!console::closeChannel(SITE_CHANNEL)) failed = true;
    if (failed) return std::nullopt;
    return site;
}

console::Status beginSiteFile() {
    if (::access(SITE_FILE_NAME, F_OK) == 0 && ::access(SITE_FILE_NAME, W_OK) != 0) {
        return console::Stop{console::describeError({"write", SITE_FILE_NAME, std::strerror(errno)}), 1};
    }
    return console::openChannel(SITE_CHANNEL, SITE_FILE_TEMP_NAME, console::Mode::Write);
}

console::Status writeSiteFile(const ObserverSite& site) {
    const std::vector<console::Value> record{site.longitude, site.latitude, site.zoneNumber,
                                             site.locationName, site.dstInSummer};
    if (auto written = console::writeRecord(SITE_CHANNEL, record); !written) return written;
    if (auto closed = console::closeChannel(SITE_CHANNEL); !closed) return closed;
    if (std::rename(SITE_FILE_TEMP_NAME, SITE_FILE_NAME) != 0) {
        const int reason = errno;
        std::remove(SITE_FILE_TEMP_NAME);
        return console::Stop{console::describeError({"rename", SITE_FILE_NAME, std::strerror(reason)}), 1};
    }
    return {};
}

}  // namespace site
