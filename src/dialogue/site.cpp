#include "dialogue/site.hpp"

#include <cmath>
#include <ctime>

#include "console/names.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/value_checks.hpp"
#include "site/site_checks.hpp"
#include "site/site_file.hpp"
#include "tz/named_zone.hpp"

namespace dialogue {

namespace {

// In place of the daylight-saving question and flag for a named zone.
constexpr const char* OWN_LAW_LINE = "Daylight saving time by the zone's own law";

// Under a stored site outside the Americas with daylight saving, which is
// the North American law: the site is still used so, as it always was.
constexpr const char* OUTSIDE_THE_AMERICAS_LINE =
    "For daylight saving by your zone's own law, modify the site and give its name, such as Europe/Paris";

// The record form puts the name between double quotes and cannot escape
// one inside it; such a name would make the file unreadable next time, so a
// double quote becomes an apostrophe when the name is typed.
std::string recordSafeName(std::string name) {
    for (char& c : name) {
        if (c == '"') c = '\'';
    }
    return name;
}

// The two questions of one angle of the site, and the largest angle it has.
struct Hemisphere {
    const char* letterPrompt;
    const char* partsPrompt;
    char negative;
    const char* negativeWord;
    const char* angleName;
    double limitDeg;
};

float angleOf(bool negative, float& degrees, float minutes, float seconds) {
    if (negative) {
        degrees = -degrees;
        return float(double(degrees) - double(minutes) / 60.0 - double(seconds) / 3600.0);
    }
    return float(double(minutes) / 60.0 + double(degrees) + double(seconds) / 3600.0);
}

// A hemisphere letter, then degrees, minutes and seconds on the same line.
// The sign of the typed degrees acts on the degrees alone; the letter
// `negative` (either case) or its word turns the degrees round, any other
// answer keeps them.  Parts beyond the globe are refused with the reason.
// Returns the angle in degrees; the parts are kept as typed.
float askAngle(const Hemisphere& h, float& degrees, float& minutes, float& seconds) {
    using console::ValueType;
    const bool negative = chose(askText(h.letterPrompt, true), h.negative, h.negativeWord);
    const auto parts = askChecked(
        h.partsPrompt, {ValueType::Single, ValueType::Single, ValueType::Single},
        [&](const std::vector<console::Value>& v) {
            float d = std::get<float>(v[0]);
            const float m = std::get<float>(v[1]), sec = std::get<float>(v[2]);
            const float angle = angleOf(negative, d, m, sec);
            return site::anglePartsProblem(h.angleName, h.limitDeg, std::get<float>(v[0]), m, sec, angle);
        },
        false, "three numbers: degrees,minutes,seconds");
    degrees = std::get<float>(parts[0]);
    minutes = std::get<float>(parts[1]);
    seconds = std::get<float>(parts[2]);
    return angleOf(negative, degrees, minutes, seconds);
}

// "Difference with UT (EASTERN US: -5 )": hours from UT, or the name of a
// zone of the time zone database, which then keeps the site's clock.
void askDifferenceWithUT(site::ObserverSite& site) {
    std::optional<tz::NamedZone> named;
    float difference = 0;
    askChecked("Difference with UT (EASTERN US: -5 )", {console::ValueType::Text},
               [&](const std::vector<console::Value>& v) -> std::optional<std::string> {
                   const std::string& text = std::get<std::string>(v[0]);
                   bool number = false;
                   const auto values = console::parseAnswer(text, {console::ValueType::Single}, number);
                   if (number) {
                       if (auto problem = site::differenceWithUTProblem(std::get<float>(values[0]))) return problem;
                       difference = std::get<float>(values[0]);
                       named.reset();
                       return std::nullopt;
                   }
                   tz::ZoneLookup lookup = tz::findZone(text);
                   if (lookup.zone) {
                       named = std::move(lookup.zone);
                       return std::nullopt;
                   }
                   if (text.find('/') != std::string::npos) return lookup.reason;
                   return "hours from UT such as -5, or a zone name such as Europe/Paris" +
                          tz::suggestionText(lookup.suggestions);
               });
    site.namedZone = std::move(named);
    if (site.namedZone) {
        site.zoneNumber = site::standardZoneNumber(*site.namedZone);
    } else {
        site.zoneNumber = civil::zoneNumberOf(double(difference));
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

float guessedZoneNumber(float longitudeWestDeg) {
    const double n = std::floor(double(longitudeWestDeg) / 15.0 + 0.5);
    return float((15.0 * n) / 15.0 - 4.0);
}

site::ObserverSite showSite(const site::ObserverSite& stored) {
    const site::ObserverSite shown = site::withDisplayParts(stored);
    const site::DisplayParts lon{shown.lonDeg, shown.lonMin, shown.lonSec};
    const site::DisplayParts lat{shown.latDeg, shown.latMin, shown.latSec};
    console::printLine("Location :  " + shown.locationName);
    console::printLine(std::string("Longitude: ") + (shown.longitudeWestDeg >= 0 ? "W" : "E") +
                       site::partsPicture("####d ##m ##s", lon));
    console::printLine(std::string("Latitude : ") + (shown.latitudeDeg >= 0 ? "N" : "S") +
                       site::partsPicture("####d ##m ##s", lat));
    if (shown.namedZone) {
        console::printLine("Time zone: " + shown.namedZone->name);
        console::printLine(OWN_LAW_LINE);
    } else {
        console::printLine("Time zone: " + zoneNameOf(shown.zoneNumber));
        console::printLine(shown.dstInSummer != 0 ? "Daylight saving time in summer"
                                                  : "No daylight saving time in summer");
        if (site::northAmericanLawProblem(shown)) console::printLine(OUTSIDE_THE_AMERICAS_LINE);
    }
    console::printLine();
    return shown;
}

site::ObserverSite enterSite(float keptElevationM) {
    // The stored site is replaced only once every answer is in: end of input
    // or an interrupt anywhere in here leaves it as it was.
    console::OutputPtr siteFile = valueOrStop(site::beginSiteFile());
    site::ObserverSite site;
    site.elevationM = keptElevationM;
    site.locationName = recordSafeName(console::printableText(askText("Location")));

    site.longitudeWestDeg = askAngle({"Longitude: W or E", "      (ddd,mm,ss)", 'E', "east", "longitude", 180.0},
                              site.lonDeg, site.lonMin, site.lonSec);
    site.latitudeDeg = askAngle({"Latitude : N or S", "      (dd,mm,ss) ", 'S', "south", "latitude", 90.0},
                             site.latDeg, site.latMin, site.latSec);

    site.zoneNumber = guessedZoneNumber(site.longitudeWestDeg);
    console::printLine("Calculated time zone: " + zoneNameOf(site.zoneNumber));
    const std::string zoneAnswer = askText("Is this your time zone (Y/N)");
    // A guess outside the named zones is never kept, even after Y.
    bool askDifference = !answeredYes(zoneAnswer) || site.zoneNumber < 0 || site.zoneNumber > 6;
    for (;;) {
        if (askDifference) askDifferenceWithUT(site);
        if (site.namedZone) {
            site.dstInSummer = 0;
            console::printLine(OWN_LAW_LINE);
            break;
        }
        site.dstInSummer = answeredYes(askText("Daylight saving time in summer (Y/N)")) ? 1.0f : 0.0f;
        // The flag means the North American law, which is not the law of a
        // site elsewhere: its zone's name gives the right one.
        const auto problem = site::northAmericanLawProblem(site);
        if (!problem) break;
        console::printLine("Redo from start (" + *problem + ")");
        askDifference = true;
    }
    stopUnless(site::writeSiteFile(*siteFile, site));
    return site;
}

site::ObserverSite runSiteStep() {
    const site::StoredSite stored = site::readSiteFile();
    std::optional<std::string> problem;
    if (!stored.problem.empty()) problem = stored.problem;
    else if (stored.site) problem = site::siteValueProblem(*stored.site);
    if (problem) console::printLine(unusableSiteFileLine(*problem));
    if (stored.site && !problem) {
        const site::ObserverSite shown = showSite(*stored.site);
        if (!answeredYes(askText("Modify these coordinates (Y/N)"))) return shown;
        return enterSite(stored.site->elevationM);
    }
    return enterSite();
}

}  // namespace dialogue
