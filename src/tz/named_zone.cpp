#include "tz/named_zone.hpp"

#include <date/tz.h>

#include <chrono>
#include <exception>

namespace tz {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// AREA/CITY[/MORE]: parts of letters, digits, '_', '-' and '+', each starting
// with a letter, so that no part is "." or ".." and the name is never an
// absolute path.
bool looksLikeZoneName(std::string_view name) {
    constexpr std::size_t LONGEST = 64;  // the longest name in the database has 32 characters
    if (name.empty() || name.size() > LONGEST) return false;
    std::size_t parts = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || !isAsciiLetter(part.front())) return false;
        for (char c : part)
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_' && c != '-' && c != '+') return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

}  // namespace

ZoneLookup findZone(std::string_view name) {
    ZoneLookup result;
    const std::string text(name);
    if (!looksLikeZoneName(name)) {
        result.reason = "\"" + text + "\" is not a time zone name of the form AREA/CITY (such as Europe/Paris)";
        return result;
    }
    try {
        const date::time_zone* zone = date::locate_zone(text);
        result.zone = NamedZone{text, zone};
    } catch (const std::exception&) {
        // The database could not be read at all, or it has no such zone.
        try {
            (void)date::get_tzdb();
            result.reason = "unknown time zone \"" + text + "\"";
        } catch (const std::exception&) {
            result.reason = "the time zone database (/usr/share/zoneinfo) cannot be read";
        }
    }
    return result;
}

std::optional<ZoneAtNoon> zoneAtNoon(const NamedZone& zone, int year, int month, int day) {
    if (zone.zone == nullptr || year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const date::year_month_day date{date::year{year}, date::month{unsigned(month)}, date::day{unsigned(day)}};
    if (!date.ok()) return std::nullopt;
    try {
        const auto noon = date::local_days{date} + std::chrono::hours{12};
        // A noon that the clock skips is taken just after the change, a
        // noon that it passes twice the first time.
        const auto instant = zone.zone->to_sys(noon, date::choose::earliest);
        const date::sys_info info = zone.zone->get_info(instant);
        ZoneAtNoon clock;
        clock.utOffsetHours = double(info.offset.count()) / 3600.0;
        clock.daylightSaving = info.save != std::chrono::minutes{0};
        clock.abbreviation = info.abbrev;
        return clock;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string columnLabel(const ZoneAtNoon& clock) {
    const std::string& a = clock.abbreviation;
    if (a.size() == 3 && isAsciiLetter(a[0]) && isAsciiLetter(a[1]) && isAsciiLetter(a[2])) return a;
    return clock.daylightSaving ? "-DT" : "-ST";
}

}  // namespace tz
