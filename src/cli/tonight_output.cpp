#include "cli/tonight_output.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "chart/run_chart.hpp"
#include "civil/iso_date.hpp"
#include "elements/comet_match.hpp"
#include "report/data_sinks.hpp"
#include "report/data_text.hpp"

namespace cli {

namespace {

template <typename... Args>
std::string printed(const char* format, Args... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return n < 0 ? std::string() : std::string(buffer, std::size_t(std::min(n, int(sizeof buffer) - 1)));
}

std::string cut(const std::string& text, std::size_t width) {
    return text.size() <= width ? text : text.substr(0, width);
}

void appendClock(std::string& out, int hour, int minute) {
    civil::appendPadded(out, hour, 2);
    out += ':';
    civil::appendPadded(out, minute, 2);
}

// 2026-01-15T21:34:10-05:00, or empty when the clock is not known.
std::string isoMoment(double jd, const TonightSite& site) {
    const auto local = localMomentOf(jd, site);
    if (!local) return {};
    std::string text;
    civil::appendIsoDate(text, local->date.year, local->date.month, local->date.day);
    text += 'T';
    appendClock(text, local->hour, local->minute);
    text += ':';
    civil::appendPadded(text, local->second, 2);
    const long minutes = std::lround(std::fabs(local->hoursAheadOfUt) * 60.0);
    text += local->hoursAheadOfUt < 0 ? '-' : '+';
    appendClock(text, int(minutes / 60), int(minutes % 60));
    return text;
}

std::string clockText(double jd, const TonightSite& site) {
    const auto local = localMomentOf(jd, site);
    if (!local) return "--:--";
    std::string text;
    appendClock(text, local->hour, local->minute);
    return text;
}

// A name or designation as a CSV cell.  One that begins as a spreadsheet
// formula does (=, +, - or @) is written after an apostrophe, which
// spreadsheets show as the start of a text: opening the list must never run
// what a catalogue line says.  No real name or designation begins so.
std::string textCell(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        return report::csvCell("'" + text);
    return report::csvCell(text);
}

// "Clock: Australia/Sydney" and "Dark (Sun below -12 deg): 19:01 to 05:17".
std::string darkText(const TonightListing& listing) {
    const survey::SurveyRequest& request = listing.request;
    std::string text = "Clock: " + (listing.site.clock ? chart::zoneNameOf(*listing.site.clock) : "not known") + "\n";
    text += printed("Dark (Sun below %g deg)", request.limits.sunAltitudeDeg);
    if (request.nights > 1) text += " the first night";
    text += ": ";
    if (listing.firstWindow)
        text += clockText(listing.firstWindow->startJd, listing.site) + " to " +
                clockText(listing.firstWindow->endJd, listing.site);
    else
        text += "never";
    return text;
}

// Which method and orbits made the places, within 80 columns: "Precise
// method, orbits perturbed from their epochs (two-body without one)".
std::string methodText(const survey::SurveyRequest& request) {
    if (!request.precise) return "Classic method";
    if (!request.precise->orbit)
        return "Precise method, orbits perturbed from their epochs (two-body without one)";
    return *request.precise->orbit == precise::OrbitModel::Perturbed
               ? "Precise method, orbits perturbed from their epochs of osculation"
               : "Precise method, two-body orbits";
}

std::string limitsText(const survey::SurveyRequest& request) {
    std::string text = printed("Comet above %g deg", request.limits.minAltitudeDeg);
    if (request.limits.limitMagnitude) text += printed(", brighter than magnitude %g", *request.limits.limitMagnitude);
    return text;
}

// Why the list is empty: no dark at all, or none of the comets in view.
std::string emptyListText(const TonightListing& listing) {
    const survey::SurveyRequest& request = listing.request;
    const std::string sun = printed("the Sun does not go below %g deg", request.limits.sunAltitudeDeg);
    if (listing.nightsWithoutDark == request.nights)
        return request.nights == 1 ? "No comet can be seen: " + sun + " that night (see --sun-alt).\n"
                                   : printed("No comet can be seen: on none of the %d nights does the Sun go below "
                                             "%g deg (see --sun-alt).\n",
                                             request.nights, request.limits.sunAltitudeDeg);
    if (listing.nightsWithoutDark > 0)
        return printed("No comet of the catalogue is in view (on %d of the %d nights ", listing.nightsWithoutDark,
                       request.nights) +
               sun + ").\n";
    return "No comet of the catalogue is in view.\n";
}

std::string siteText(const TonightSite& site) {
    const double lat = site.place.latitudeDeg, eastLon = -double(site.place.longitudeWestDeg);
    std::string text = printed("%.4f %c, %.4f %c", std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(eastLon),
                               eastLon < 0 ? 'W' : 'E');
    return site.name.empty() ? text : site.name + " (" + text + ")";
}

}  // namespace


std::string isoDate(survey::CivilDate date) { return civil::isoDateText(date.year, date.month, date.day); }

std::optional<LocalMoment> localMomentOf(double jd, const TonightSite& site) {
    if (!site.clock) return std::nullopt;
    const civil::ClockAtInstant clock = site.clock->at(jd);
    if (!clock.label) return std::nullopt;
    const double local = jd + clock.hoursAheadOfUt / 24.0;
    const double localDay = std::floor(local - 0.5) + 0.5;
    const double seconds = std::floor((local - localDay) * 86400.0 + 0.5);
    LocalMoment moment;
    moment.date = survey::dateOfJulianDay(localDay);
    long s = long(seconds);
    if (s >= 86400) {  // rounded up to the next midnight
        moment.date = survey::dateOfJulianDay(localDay + 1.0);
        s -= 86400;
    }
    moment.hour = int(s / 3600);
    moment.minute = int(s / 60 % 60);
    moment.second = int(s % 60);
    moment.hoursAheadOfUt = clock.hoursAheadOfUt;
    return moment;
}


std::string unplacedLine(const std::vector<survey::UnplacedComet>& unplaced, int nights) {
    constexpr std::size_t NAMED = 5;
    const std::size_t count = unplaced.size();
    const bool one = count == 1;
    std::string line = std::to_string(count) + (one ? " comet has" : " comets have") + " no position by this method " +
                       (one ? "(a hyperbola" : "(hyperbolas") + " far from perihelion) " +
                       (nights == 1 ? std::string("that night and ") + (one ? "is" : "are") + " not listed: "
                                    : std::string("on some nights and ") + (one ? "is" : "are") +
                                          " left out of them: ");
    for (std::size_t i = 0; i < count && i < NAMED; ++i) {
        const survey::UnplacedComet& c = unplaced[i];
        if (i > 0) line += ", ";
        line += cut(c.name.empty() ? c.designation : c.name, 40);
        if (nights == 1) continue;
        line += " (";
        if (c.nights == nights)
            line += "all " + std::to_string(nights) + " nights";
        else if (c.nights == 1)
            line += isoDate(c.firstNight);
        else
            line += std::to_string(c.nights) + " nights from " + isoDate(c.firstNight) + " to " + isoDate(c.lastNight);
        line += ")";
    }
    if (count > NAMED) line += " and " + std::to_string(count - NAMED) + " more";
    return line;
}

std::string tonightText(const TonightListing& listing) {
    const survey::SurveyRequest& request = listing.request;
    const bool severalNights = request.nights > 1;
    std::string out;
    if (severalNights) {
        out += printed("Comets to see on %d nights from the evening of ", request.nights) + isoDate(request.firstNight);
    } else {
        out += "Comets to see on the night of " + isoDate(request.firstNight);
    }
    out += " at " + siteText(listing.site) + "\n";
    out += darkText(listing) + "\n";
    out += methodText(request) + "\n";
    out += limitsText(request) + "; angles in degrees.\n\n";
    if (listing.comets.empty()) {
        out += emptyListText(listing);
        return out;
    }
    std::string header = "DESIGNATION  NAME               MAG    ";
    if (severalNights) header += "FIRST      LAST       NIGHTS BRIGHTEST  ";
    header += "BEST   ALT  AZ ELONG CON MOON DIST\n";
    out += header;
    for (const survey::CometSurvey& c : listing.comets) {
        const survey::NightSighting& s = c.best;
        std::string line = printed("%-12s %-18s ", cut(c.designation, 12).c_str(),
                                   cut(elements::nameWithoutDesignation(c.name, c.designation), 18).c_str());
        line += s.magnitude ? printed("%5.1f  ", *s.magnitude) : std::string("  ?    ");
        if (severalNights)
            line += isoDate(c.firstNight) + " " + isoDate(c.lastNight) + printed(" %6d ", c.nightsSeen) +
                    isoDate(s.night) + " ";
        line += clockText(s.bestJd, listing.site);
        line += printed(" %4.0f %3.0f %5.0f %-3s %3d%% %4.0f\n", double(s.altitudeDeg), double(s.azimuthDeg),
                        s.elongationDeg, std::string(s.constellation.value_or("?")).c_str(), s.moonPercent,
                        s.moonDistanceDeg);
        out += line;
    }
    if (!listing.site.clock) out += "\n(the site's clock is not known: times as --:--)\n";
    return out;
}

std::string tonightCsv(const TonightListing& listing) {
    std::string out =
        "designation,name,magnitude,first_night,last_night,nights_seen,brightest_night,best_time,"
        "altitude_deg,azimuth_deg,elongation_deg,constellation,moon_lit_percent,moon_distance_deg\r\n";
    for (const survey::CometSurvey& c : listing.comets) {
        const survey::NightSighting& s = c.best;
        const auto field = [&out](const std::string& text) {
            out += text;
            out += ',';
        };
        field(textCell(c.designation));
        field(textCell(c.name));
        field(s.magnitude ? report::shortestText(*s.magnitude) : std::string());
        field(isoDate(c.firstNight));
        field(isoDate(c.lastNight));
        field(std::to_string(c.nightsSeen));
        field(isoDate(s.night));
        field(isoMoment(s.bestJd, listing.site));
        field(report::shortestText(s.altitudeDeg));
        field(report::shortestText(s.azimuthDeg));
        field(report::shortestText(s.elongationDeg));
        field(std::string(s.constellation.value_or("")));
        field(std::to_string(s.moonPercent));
        out += report::shortestText(s.moonDistanceDeg);
        out += "\r\n";
    }
    return out;
}

std::string tonightJson(const TonightListing& listing) {
    using nlohmann::json;
    const survey::SurveyRequest& request = listing.request;
    json doc;
    doc["request"] = {{"first_night", isoDate(request.firstNight)},
                      {"nights", request.nights},
                      {"min_altitude_deg", request.limits.minAltitudeDeg},
                      {"sun_altitude_deg", request.limits.sunAltitudeDeg},
                      {"limit_magnitude", request.limits.limitMagnitude ? json(*request.limits.limitMagnitude) : json()}};
    // What made the places: the method, and the orbit asked for (null: each
    // comet perturbed from its epoch where it has one, else two-body).
    const auto& precise = request.precise;
    doc["request"]["method"] = precise ? "precise" : "classic";
    doc["request"]["orbit"] = !precise || !precise->orbit ? json()
                              : *precise->orbit == precise::OrbitModel::Perturbed ? json("perturbed")
                                                                                 : json("two-body");
    doc["site"] = {{"name", listing.site.name},
                   {"latitude_deg", report::decimalOf(listing.site.place.latitudeDeg)},
                   {"longitude_deg", -report::decimalOf(listing.site.place.longitudeWestDeg)},
                   {"elevation_m", precise ? json(precise->observer.elevationM) : json(0.0)},
                   {"clock", json(report::clockJson(listing.site.observer))}};
    // The first night's dark, on the site's clock; null when it has none.
    json window;
    if (listing.firstWindow) {
        const std::string start = isoMoment(listing.firstWindow->startJd, listing.site);
        const std::string end = isoMoment(listing.firstWindow->endJd, listing.site);
        window = {{"night", isoDate(request.firstNight)},
                  {"start", start.empty() ? json() : json(start)},
                  {"end", end.empty() ? json() : json(end)}};
    }
    doc["dark_window"] = std::move(window);
    doc["nights_without_dark"] = listing.nightsWithoutDark;
    json comets = json::array();
    for (const survey::CometSurvey& c : listing.comets) {
        const survey::NightSighting& s = c.best;
        const std::string moment = isoMoment(s.bestJd, listing.site);
        comets.push_back({{"designation", c.designation},
                          {"name", c.name},
                          {"magnitude", s.magnitude ? json(*s.magnitude) : json()},
                          {"first_night", isoDate(c.firstNight)},
                          {"last_night", isoDate(c.lastNight)},
                          {"nights_seen", c.nightsSeen},
                          {"brightest_night", isoDate(s.night)},
                          {"best_time", moment.empty() ? json() : json(moment)},
                          {"altitude_deg", report::decimalOf(s.altitudeDeg)},
                          {"azimuth_deg", report::decimalOf(s.azimuthDeg)},
                          {"elongation_deg", s.elongationDeg},
                          {"constellation", s.constellation ? json(std::string(*s.constellation)) : json()},
                          {"moon_lit_percent", s.moonPercent},
                          {"moon_distance_deg", s.moonDistanceDeg}});
    }
    doc["comets"] = std::move(comets);
    // A name that is not UTF-8 (a Latin-1 catalogue, a typed --name) is
    // written with U+FFFD for the bytes JSON cannot hold.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace cli
