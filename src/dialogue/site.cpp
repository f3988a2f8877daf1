#include "dialogue/site.hpp"

#include <cmath>

#include "console/names.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/value_checks.hpp"
#include "site/site_file.hpp"

namespace dialogue {

namespace {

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
    const std::string letter = askText(letterPrompt, true);
    const auto parts =
        ask(partsPrompt, {ValueType::Single, ValueType::Single, ValueType::Single});
    degrees = std::get<float>(parts[0]);
    minutes = std::get<float>(parts[1]);
    seconds = std::get<float>(parts[2]);
    if (console::isLetter(letter, negative)) {
        degrees = -degrees;
        return float(double(degrees) - double(minutes) / 60.0 - double(seconds) / 3600.0);
    }
    return float(double(minutes) / 60.0 + double(degrees) + double(seconds) / 3600.0);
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

float guessedZoneNumber(float longitudeDeg) {
    const double n = std::floor(double(longitudeDeg) / 15.0 + 0.5);
    return float((15.0 * n) / 15.0 - 4.0);
}

site::ObserverSite showSite(const site::ObserverSite& stored) {
    const site::ObserverSite shown = site::withDisplayParts(stored);
    const site::DisplayParts lon{shown.lonDeg, shown.lonMin, shown.lonSec};
    const site::DisplayParts lat{shown.latDeg, shown.latMin, shown.latSec};
    console::printLine("Location :  " + shown.locationName);
    console::printLine(std::string("Longitude: ") + (shown.longitude >= 0 ? "W" : "E") +
                       site::partsPicture("####d ##m ##s", lon));
    console::printLine(std::string("Latitude : ") + (shown.latitude >= 0 ? "N" : "S") +
                       site::partsPicture("####d ##m ##s", lat));
    console::printLine("Time zone: " + zoneNameOf(shown.zoneNumber));
    console::printLine(shown.dstInSummer != 0 ? "Daylight saving time in summer"
                                              : "No daylight saving time in summer");
    console::printLine();
    return shown;
}

site::ObserverSite enterSite() {
    // The stored site is replaced only once every answer is in: end of input
    // or an interrupt anywhere in here leaves it as it was.
    stopUnless(site::beginSiteFile());
    site::ObserverSite site;
    site.locationName = recordSafeName(console::printableText(askText("Location")));

    site.longitude = askAngle("Longitude: W or E", "      (ddd,mm,ss)", 'E', site.lonDeg,
                              site.lonMin, site.lonSec);
    site.latitude = askAngle("Latitude : N or S", "      (dd,mm,ss) ", 'S', site.latDeg,
                             site.latMin, site.latSec);

    site.zoneNumber = guessedZoneNumber(site.longitude);
    console::printLine("Calculated time zone: " + zoneNameOf(site.zoneNumber));
    const std::string zoneAnswer = askText("Is this your time zone (Y/N)");
    // A guess outside the named zones is never kept, even after Y.
    if (!console::isLetter(zoneAnswer, 'Y') || site.zoneNumber < 0 || site.zoneNumber > 6) {
        const float difference = askSingle("Difference with UT (EASTERN US: -5 )");
        site.zoneNumber = float((double(difference) + 4.0) * -1.0);
    }
    site.dstInSummer = console::isLetter(askText("Daylight saving time in summer (Y/N)"), 'Y') ? 1.0f : 0.0f;
    stopUnless(site::writeSiteFile(site));
    return site;
}

site::ObserverSite runSiteStep() {
    const auto stored = site::readSiteFile();
    const auto problem = stored ? siteValueProblem(*stored) : std::nullopt;
    if (problem) console::printLine(unusableSiteFileLine(*problem));
    if (stored && !problem) {
        const site::ObserverSite shown = showSite(*stored);
        if (!console::isLetter(askText("Modify these coordinates (Y/N)"), 'Y')) return shown;
    }
    return enterSite();
}

}  // namespace dialogue
