#include "tz/named_zone.hpp"

#include <date/tz.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// A name quoted back in a reason: at most a few times the longest real
// one, cut before a character, never inside one.
std::string quotedName(std::string_view name) {
    constexpr std::size_t SHOWN = 80;
    std::size_t end = std::min(name.size(), SHOWN);
    while (end < name.size() && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    std::string quoted(1, '"');
    quoted.append(name.substr(0, end));
    if (end < name.size()) quoted += "...";
    quoted += '"';
    return quoted;
}

// Where the database's zone files are; the library reads the same folder.
constexpr const char* ZONEINFO = "/usr/share/zoneinfo/";

// The zone's file as the library will read it: a regular file of the TZif
// format.  A damaged database (a FIFO at the zone's name, a file of another
// format, a device) would hang the library's read or fail its assertions, so
// it is looked at first, through a descriptor that never waits and whose
// file is the one checked.  Only called with a name the database knows,
// which the name check keeps inside the folder.
std::optional<std::string> zoneFileBytes(const std::string& name) {
    constexpr std::size_t LARGEST = 1 << 20;  // zone files are a few kilobytes
    const int fd = ::open((std::string(ZONEINFO) + name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= LARGEST) {
        std::string read;
        char buffer[4096];
        ssize_t n = 0;
        while (read.size() <= LARGEST && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) read.append(buffer, std::size_t(n));
        if (n == 0 && read.size() <= LARGEST && read.compare(0, 4, "TZif") == 0) bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

// Lower case, blanks as underscores: the form a name is compared in when
// the database does not have it as written.
std::string looseZoneName(std::string_view name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '_' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

// The database's names that the name stands for but for its letter case or
// blanks, or whose last part it is; at most three, in the database's order.
std::vector<std::string> spellingsOf(std::string_view name) {
    constexpr std::size_t MOST = 3;
    constexpr std::size_t LONGEST = 64;
    std::vector<std::string> found;
    if (name.empty() || name.size() > LONGEST) return found;
    const std::string wanted = looseZoneName(name);
    const bool lastPartOnly = wanted.find('/') == std::string::npos;
    const auto consider = [&](const std::string& candidate) {
        if (found.size() >= MOST || candidate.find('/') == std::string::npos) return;
        const std::string loose = looseZoneName(candidate);
        const bool same = lastPartOnly ? loose.substr(loose.rfind('/') + 1) == wanted : loose == wanted;
        if (same && std::find(found.begin(), found.end(), candidate) == found.end()) found.push_back(candidate);
    };
    try {
        const date::tzdb& db = date::get_tzdb();
        for (const date::time_zone& zone : db.zones) consider(std::string(zone.name()));
    } catch (const std::exception&) {
        // No database: nothing to suggest; the lookup says why.
    }
    return found;
}

}  // namespace

ZoneLookup findZone(std::string_view name) {
    ZoneLookup result;
    const std::string text(name);
    if (!looksLikeZoneName(name)) {
        result.suggestions = spellingsOf(name);
        result.reason = quotedName(text) + " is not a time zone name of the form AREA/CITY (such as Europe/Paris)" +
                        suggestionText(result.suggestions);
        return result;
    }
    try {
        const date::time_zone* zone = date::locate_zone(text);
        const auto bytes = zoneFileBytes(text);
        if (!bytes) {
            result.reason = "the time zone database's file for " + quotedName(text) + " (in /usr/share/zoneinfo) is damaged";
            result.databaseFault = true;
            return result;
        }
        result.zone = NamedZone{text, zone, parseLaterRule(laterRuleText(*bytes))};
    } catch (const std::exception&) {
        // The database could not be read at all, or it has no such zone.
        try {
            (void)date::get_tzdb();
            result.suggestions = spellingsOf(name);
            result.reason = "unknown time zone " + quotedName(text) + suggestionText(result.suggestions);
        } catch (const std::exception&) {
            result.reason = "the time zone database (/usr/share/zoneinfo) cannot be read";
            result.databaseFault = true;
        }
    }
    return result;
}

std::string suggestionText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "; did you mean " : i + 1 == names.size() ? " or " : ", ") + names[i];
    return names.empty() ? text : text + "?";
}

namespace {

// The files list changes up to 2037; the database then keeps the last
// clock for ever, where the file's own rule goes on changing.
bool pastLastChange(const date::sys_info& info) {
    return info.end >= date::sys_days{date::year::max() / date::January / 1};
}

ZoneAtNoon clockOf(const date::sys_info& info) {
    ZoneAtNoon clock;
    clock.hoursAheadOfUt = double(info.offset.count()) / 3600.0;
    clock.daylightSaving = info.save != std::chrono::minutes{0};
    clock.abbreviation = info.abbrev;
    return clock;
}

ZoneAtNoon clockOf(const LaterClock& later) {
    return ZoneAtNoon{double(later.offsetSeconds) / 3600.0, later.daylightSaving, later.abbreviation};
}

}  // namespace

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
        if (pastLastChange(info) && zone.laterRule)
            return clockOf(laterClockAtNoon(*zone.laterRule, year, unsigned(month), unsigned(day)));
        return clockOf(info);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<ZoneAtNoon> zoneAtInstant(const NamedZone& zone, double utJulianDay) {
    constexpr double UNIX_EPOCH_JD = 2440587.5;
    // Years -32767 to 32767, with a day to spare either side.
    constexpr double FIRST_JD = -10'246'000.0, LAST_JD = 13'689'000.0;
    if (zone.zone == nullptr || !(utJulianDay > FIRST_JD && utJulianDay < LAST_JD)) return std::nullopt;
    const auto seconds = std::int64_t(std::floor((utJulianDay - UNIX_EPOCH_JD) * 86400.0));
    try {
        const date::sys_info info = zone.zone->get_info(date::sys_seconds{std::chrono::seconds{seconds}});
        if (pastLastChange(info) && zone.laterRule) return clockOf(laterClockAt(*zone.laterRule, seconds));
        return clockOf(info);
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
