#include "cli/tonight_output.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace cli {

namespace {

template <typename... Args>
std::string printed(const char* format, Args... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return n < 0 ? std::string() : std::string(buffer, std::size_t(std::min(n, int(sizeof buffer) - 1)));
}

// The shortest text that reads back as the same number.
std::string numberText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string numberText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// A single-precision value as the double its shortest text reads as, so
// JSON shows 34.2 and not 34.20000076293945.
double decimalOf(float value) {
    const std::string text = numberText(value);
    double d = double(value);
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// printf's "%0*d": at least `width` characters, the sign counted, zeros
// after it.  The list has several of these a comet, which a format string
// would parse every time.
void appendPadded(std::string& out, long value, int width) {
    char digits[24];
    const bool negative = value < 0;
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, negative ? -(long long)value : (long long)value);
    const std::ptrdiff_t count = end - digits;
    if (negative) {
        out += '-';
        --width;
    }
    if (count < width) out.append(std::size_t(width - count), '0');
    out.append(digits, std::size_t(count));
}

std::string cut(const std::string& text, std::size_t width) {
    return text.size() <= width ? text : text.substr(0, width);
}

void appendClock(std::string& out, int hour, int minute) {
    appendPadded(out, hour, 2);
    out += ':';
    appendPadded(out, minute, 2);
}

void appendIsoDate(std::string& out, survey::CivilDate date) {
    appendPadded(out, date.year, 4);
    out += '-';
    appendPadded(out, date.month, 2);
    out += '-';
    appendPadded(out, date.day, 2);
}

// 2026-01-15T21:34:10-05:00, or empty when the clock is not known.
std::string isoMoment(double jd, const TonightSite& site) {
    const auto local = localMomentOf(jd, site);
    if (!local) return {};
    std::string text;
    appendIsoDate(text, local->date);
    text += 'T';
    appendClock(text, local->hour, local->minute);
    text += ':';
    appendPadded(text, local->second, 2);
    const long minutes = std::lround(std::fabs(local->utOffsetHours) * 60.0);
    text += local->utOffsetHours < 0 ? '-' : '+';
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

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string limitsText(const survey::SurveyRequest& request) {
    std::string text = printed("Sun below %g deg, comet above %g deg", request.limits.sunAltitudeDeg,
                               request.limits.minAltitudeDeg);
    if (request.limits.limitMagnitude) text += printed(", brighter than magnitude %g", *request.limits.limitMagnitude);
    return text;
}

std::string siteText(const TonightSite& site) {
    const double lat = site.place.latitudeDeg, eastLon = -double(site.place.longitudeWestDeg);
    std::string text = printed("%.4f %c, %.4f %c", std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(eastLon),
                               eastLon < 0 ? 'W' : 'E');
    return site.name.empty() ? text : site.name + " (" + text + ")";
}

}  // namespace

std::string isoDate(survey::CivilDate date) {
    std::string text;
    appendIsoDate(text, date);
    return text;
}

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
    moment.utOffsetHours = clock.hoursAheadOfUt;
    return moment;
}

std::string nameWithoutDesignation(const std::string& name, const std::string& designation) {
    std::string rest = name;
    if (!designation.empty() && rest.compare(0, designation.size(), designation) == 0) rest = rest.substr(designation.size());
    std::size_t from = rest.find_first_not_of(" /");
    if (from == std::string::npos) return {};
    rest = rest.substr(from);
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') rest = rest.substr(1, rest.size() - 2);
    return rest;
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
    out += limitsText(request) + "; times are local, angles in degrees.\n\n";
    if (listing.comets.empty()) {
        out += "No comet of the catalogue is in view.\n";
        return out;
    }
    std::string header = "DESIGNATION  NAME               MAG    ";
    if (severalNights) header += "FIRST      LAST       BRIGHTEST  ";
    header += "BEST   ALT  AZ ELONG CON MOON DIST\n";
    out += header;
    for (const survey::CometSurvey& c : listing.comets) {
        const survey::NightSighting& s = c.best;
        std::string line = printed("%-12s %-18s ", cut(c.designation, 12).c_str(),
                                   cut(nameWithoutDesignation(c.name, c.designation), 18).c_str());
        line += s.magnitude ? printed("%5.1f  ", *s.magnitude) : std::string("  ?    ");
        if (severalNights)
            line += isoDate(c.firstNight) + " " + isoDate(c.lastNight) + " " + isoDate(s.night) + " ";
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
        field(csvField(c.designation));
        field(csvField(c.name));
        field(s.magnitude ? numberText(*s.magnitude) : std::string());
        field(isoDate(c.firstNight));
        field(isoDate(c.lastNight));
        field(std::to_string(c.nightsSeen));
        field(isoDate(s.night));
        field(isoMoment(s.bestJd, listing.site));
        field(numberText(s.altitudeDeg));
        field(numberText(s.azimuthDeg));
        field(numberText(s.elongationDeg));
        field(std::string(s.constellation.value_or("")));
        field(std::to_string(s.moonPercent));
        out += numberText(s.moonDistanceDeg);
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
    doc["site"] = {{"name", listing.site.name},
                   {"latitude_deg", decimalOf(listing.site.place.latitudeDeg)},
                   {"longitude_deg", -decimalOf(listing.site.place.longitudeWestDeg)}};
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
                          {"altitude_deg", decimalOf(s.altitudeDeg)},
                          {"azimuth_deg", decimalOf(s.azimuthDeg)},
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
