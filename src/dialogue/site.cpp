#include "dialogue/site.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "console/channels.hpp"
#include "console/names.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/run_driver.hpp"
#include "dialogue/value_checks.hpp"

namespace dialogue {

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

// The record form puts the name between double quotes and cannot escape
// one inside it; such a name would make the file unreadable next time, so a
// double quote becomes an apostrophe when the name is typed.
std::string recordSafeName(std::string name) {
    for (char& c : name) {
        if (c == '"') c = '\'';
    }
    return name;
}

// A hemisphere letter, then degrees, minutes and seconds on the same line.
// The sign of the typed degrees acts on the degrees alone; the letter
// `negative` (either case) turns the degrees round, any other answer keeps
// them.  Returns the angle in degrees; the parts are kept as typed.
float askAngle(const char* letterPrompt, const char* partsPrompt, char negative, float& degrees,
               float& minutes, float& seconds) {
    using console::ValueType;
    const std::string letter = console::askText(letterPrompt, true);
    const auto parts =
        console::ask(partsPrompt, {ValueType::Single, ValueType::Single, ValueType::Single});
    degrees = std::get<float>(parts[0]);
    minutes = std::get<float>(parts[1]);
    seconds = std::get<float>(parts[2]);
    if (console::isLetter(letter, negative)) {
        degrees = -degrees;
        return float(double(degrees) - double(minutes) / 60.0 - double(seconds) / 3600.0);
    }
    return float(double(minutes) / 60.0 + double(degrees) + double(seconds) / 3600.0);
}

// Before the first question: a site file that cannot be replaced (a
// read-only file, a directory of that name, a folder where nothing can be
// created) ends the run now, not after the user has typed the whole site.
// The new record goes to a private file of its own that takes the site
// file's name once complete; a run broken off removes it and the old file
// stays.
void beginSiteFile() {
    if (!console::openChannel(SITE_CHANNEL, SITE_FILE_NAME, console::Mode::Write))
        endOnChannelFailure();
}

void writeSiteFile(const ObserverSite& site) {
    const std::vector<console::Value> record{site.longitude, site.latitude, site.zoneNumber,
                                             site.locationName, site.dstInSummer};
    if (!console::writeRecord(SITE_CHANNEL, record) || !console::closeChannel(SITE_CHANNEL)) {
        endOnChannelFailure();
    }
}

}  // namespace

std::string zoneNameOf(float zoneNumber) {
    static const char* const NAMES[] = {"Atlantic", "Eastern", "Central", "Mountain",
                                        "Pacific",  "Alaska",  "Hawaii"};
    for (int zone = 0; zone < 7; ++zone) {
        if (zoneNumber == float(zone)) return NAMES[zone];
    }
    return "Other";
}

std::string partsPicture(const char* picture, const DisplayParts& parts) {
    return console::formatPicture(picture, {std::fabs(double(parts.degrees)),
                                            std::fabs(double(parts.minutes)),
                                            std::fabs(double(parts.seconds))});
}

DisplayParts displayPartsOf(float angleDeg) {
    // Each part is stored at 32 bits before the next one uses it, so 71.2
    // (held as 71.19999695) shows as 71, 11 and 59.
    const float magnitude = angleDeg < 0 ? -angleDeg : angleDeg;
    DisplayParts parts;
    parts.degrees = float(std::floor(double(magnitude)));
    parts.minutes = float(std::floor((double(magnitude) - double(parts.degrees)) * 60.0));
    parts.seconds = float(std::floor(
        (double(magnitude) - double(parts.degrees) - double(parts.minutes) / 60.0) * 3600.0));
    if (angleDeg < 0) parts.degrees = -parts.degrees;
    return parts;
}

float guessedZoneNumber(float longitudeDeg) {
    const double n = std::floor(double(longitudeDeg) / 15.0 + 0.5);
    return float((15.0 * n) / 15.0 - 4.0);
}

bool readSite(RunState& state) {
    ObserverSite& site = state.site;
    if (!console::openChannel(SITE_CHANNEL, SITE_FILE_NAME, console::Mode::Read)) {
        state.fileErrorFlag = 1;
    }
    if (state.fileErrorFlag == 1) {
        state.fileErrorFlag = 0;
        return false;
    }
    // Five read steps: one that fails leaves its value as it was and the
    // next one is still tried.
    if (auto v = readNumber(SITE_CHANNEL)) site.longitude = *v; else state.fileErrorFlag = 1;
    if (auto v = readNumber(SITE_CHANNEL)) site.latitude = *v; else state.fileErrorFlag = 1;
    if (auto v = readNumber(SITE_CHANNEL)) site.zoneNumber = *v; else state.fileErrorFlag = 1;
    if (auto v = readText(SITE_CHANNEL)) site.locationName = console::printableText(*v); else state.fileErrorFlag = 1;
    if (auto v = readNumber(SITE_CHANNEL)) site.dstInSummer = *v; else state.fileErrorFlag = 1;
    if (!console::closeChannel(SITE_CHANNEL)) state.fileErrorFlag = 1;
    if (state.fileErrorFlag == 1) {
        state.fileErrorFlag = 0;
        return false;
    }
    if (const auto problem = siteValueProblem(site)) {
        console::printLine(unusableSiteFileLine(*problem));
        return false;
    }
    return true;
}

void showSite(RunState& state) {
    ObserverSite& site = state.site;
    const DisplayParts lon = displayPartsOf(site.longitude);
    const DisplayParts lat = displayPartsOf(site.latitude);
    site.lonDeg = lon.degrees;
    site.lonMin = lon.minutes;
    site.lonSec = lon.seconds;
    site.latDeg = lat.degrees;
    site.latMin = lat.minutes;
    site.latSec = lat.seconds;

    console::printLine("Location :  " + site.locationName);
    console::printLine(std::string("Longitude: ") + (site.longitude >= 0 ? "W" : "E") +
                       partsPicture("####d ##m ##s", lon));
    console::printLine(std::string("Latitude : ") + (site.latitude >= 0 ? "N" : "S") +
                       partsPicture("####d ##m ##s", lat));
    console::printLine("Time zone: " + zoneNameOf(site.zoneNumber));
    console::printLine(site.dstInSummer != 0 ? "Daylight saving time in summer"
                                             : "No daylight saving time in summer");
    console::printLine();
}

void enterSite(RunState& state) {
    // The stored site is replaced only once every answer is in: end of input
    // or an interrupt anywhere in here leaves it as it was.
    beginSiteFile();
    ObserverSite site = state.site;
    site.locationName = recordSafeName(console::printableText(console::askText("Location")));

    site.longitude = askAngle("Longitude: W or E", "      (ddd,mm,ss)", 'E', site.lonDeg,
                              site.lonMin, site.lonSec);
    site.latitude = askAngle("Latitude : N or S", "      (dd,mm,ss) ", 'S', site.latDeg,
                             site.latMin, site.latSec);

    site.zoneNumber = guessedZoneNumber(site.longitude);
    console::printLine("Calculated time zone: " + zoneNameOf(site.zoneNumber));
    const std::string zoneAnswer = console::askText("Is this your time zone (Y/N)");
    // A guess outside the named zones is never kept, even after Y.
    if (!console::isLetter(zoneAnswer, 'Y') || site.zoneNumber < 0 || site.zoneNumber > 6) {
        const float difference = console::askSingle("Difference with UT (EASTERN US: -5 )");
        site.zoneNumber = float((double(difference) + 4.0) * -1.0);
    }
    site.dstInSummer =
        console::isLetter(console::askText("Daylight saving time in summer (Y/N)"), 'Y') ? 1.0f
                                                                                        : 0.0f;
    state.site = site;
    writeSiteFile(state.site);
}

void runSiteStep(RunState& state) {
    if (readSite(state)) {
        showSite(state);
        if (!console::isLetter(console::askText("Modify these coordinates (Y/N)"), 'Y')) return;
    }
    enterSite(state);
}

}  // namespace dialogue
