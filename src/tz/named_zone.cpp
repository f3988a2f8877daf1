#include "tz/named_zone.hpp"

#include <date/date.h>

#include <dirent.h>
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

// What the zone's file holds: its bytes, or why there are none.
struct ZoneFile {
    std::optional<std::string> bytes;
    bool missing = false;  // no file of that name (or a folder): a name the database does not have
};

// The zone's file: a regular file of at most a megabyte.  A damaged
// database (a FIFO at the zone's name, a device) must not hang the read, so
// the file is opened without waiting and the descriptor's own file is the
// one checked.  Only called with a name that passed looksLikeZoneName,
// which keeps it inside the folder.
ZoneFile zoneFile(const std::string& name) {
    constexpr std::size_t LARGEST = 1 << 20;  // zone files are a few kilobytes
    const int fd = ::open((std::string(ZONEINFO) + name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ZoneFile{std::nullopt, errno == ENOENT || errno == ENOTDIR || errno == EISDIR};
    ZoneFile file;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        file.missing = true;
    } else if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= LARGEST) {
        std::string read;
        char buffer[4096];
        ssize_t n = 0;
        while (read.size() <= LARGEST && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) read.append(buffer, std::size_t(n));
        if (n == 0 && read.size() <= LARGEST) file.bytes = std::move(read);
    }
    ::close(fd);
    return file;
}

// The first folders of the zone folder that hold other forms of the same
// zones (with leap seconds, or under POSIX names), not zones of their own.
bool isOtherForm(std::string_view name) {
    return name.rfind("right/", 0) == 0 || name.rfind("posix/", 0) == 0;
}

// Lower case, blanks as underscores: the form a name is compared in when
// the database does not have it as written.
std::string looseZoneName(std::string_view name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '_' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

// Every zone name of the database in name order: the files of the zone
// folder and its folders, without the other forms of the same zones.
// Empty when the folder cannot be read.
std::vector<std::string> databaseNames() {
    constexpr int DEEPEST = 4;  // names have at most three parts
    std::vector<std::string> names;
    std::vector<std::pair<std::string, int>> folders{{"", 0}};
    while (!folders.empty()) {
        const auto [folder, depth] = folders.back();
        folders.pop_back();
        DIR* dir = ::opendir((std::string(ZONEINFO) + folder).c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string leaf = entry->d_name;
            if (leaf.empty() || leaf[0] == '.') continue;
            const std::string name = folder + leaf;
            struct stat st {};
            if (::stat((std::string(ZONEINFO) + name).c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                if (depth + 1 < DEEPEST && !isOtherForm(name + "/")) folders.emplace_back(name + "/", depth + 1);
            } else {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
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
    for (const std::string& candidate : databaseNames()) consider(candidate);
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
    const ZoneFile file = isOtherForm(text) ? ZoneFile{std::nullopt, true} : zoneFile(text);
    if (file.missing) {
        if (::access(ZONEINFO, R_OK | X_OK) != 0) {
            result.reason = "the time zone database (/usr/share/zoneinfo) cannot be read";
            result.databaseFault = true;
            return result;
        }
        result.suggestions = spellingsOf(name);
        result.reason = "unknown time zone " + quotedName(text) + suggestionText(result.suggestions);
        return result;
    }
    result.zone = file.bytes ? zoneOfFile(text, *file.bytes) : std::nullopt;
    if (!result.zone) {
        result.reason = "the time zone database's file for " + quotedName(text) + " (in /usr/share/zoneinfo) is damaged";
        result.databaseFault = true;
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

// The far past and the far future of the calendar the program reads
// (years -32767 to 32767), as seconds from 1970.
const std::int64_t FAR_PAST =
    std::int64_t(date::sys_days{date::year::min() / date::January / 1}.time_since_epoch().count()) * 86400;

// A big-endian whole number of `width` bytes at `at`, signed.
std::int64_t bigEndian(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int k = 0; k < width; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(k)]);
    if (width < 8 && (value >> (8 * width - 1)) != 0) value |= ~std::uint64_t(0) << (8 * width);
    return std::int64_t(value);
}

struct Counts {
    std::int64_t isUt = 0, isStd = 0, leaps = 0, times = 0, types = 0, chars = 0;
};

constexpr std::size_t HEADER = 44;

std::optional<Counts> countsAt(std::string_view bytes, std::size_t at) {
    if (bytes.size() < at + HEADER || bytes.substr(at, 4) != "TZif") return std::nullopt;
    Counts c;
    std::int64_t* fields[] = {&c.isUt, &c.isStd, &c.leaps, &c.times, &c.types, &c.chars};
    for (std::size_t k = 0; k < 6; ++k) *fields[k] = bigEndian(bytes, at + 20 + 4 * k, 4);
    constexpr std::int64_t MOST = 1 << 20;
    for (const std::int64_t* f : fields)
        if (*f < 0 || *f > MOST) return std::nullopt;
    if (c.types < 1 || c.chars < 1) return std::nullopt;
    return c;
}

std::size_t blockSize(const Counts& c, int timeWidth) {
    return std::size_t(c.times * timeWidth + c.times + c.types * 6 + c.chars + c.leaps * (timeWidth + 4) + c.isStd +
                       c.isUt);
}

}  // namespace

std::optional<NamedZone> zoneOfFile(const std::string& name, std::string_view bytes) {
    auto counts = countsAt(bytes, 0);
    if (!counts) return std::nullopt;
    // A file of version 2 or later repeats its data with 64-bit times after
    // the first block; that is the one read.
    std::size_t at = HEADER;
    int timeWidth = 4;
    if (bytes[4] != '\0') {
        at += blockSize(*counts, 4);
        counts = countsAt(bytes, at);
        if (!counts) return std::nullopt;
        at += HEADER;
        timeWidth = 8;
    }
    const Counts& c = *counts;
    if (bytes.size() < at + blockSize(c, timeWidth)) return std::nullopt;
    const std::size_t indexAt = at + std::size_t(c.times * timeWidth);
    const std::size_t typeAt = indexAt + std::size_t(c.times);
    const std::size_t charAt = typeAt + std::size_t(c.types * 6);
    const std::string_view chars = bytes.substr(charAt, std::size_t(c.chars));

    NamedZone zone;
    zone.name = name;
    for (std::int64_t k = 0; k < c.types; ++k) {
        const std::size_t t = typeAt + std::size_t(k * 6);
        const auto abbreviationAt = static_cast<unsigned char>(bytes[t + 5]);
        if (abbreviationAt >= chars.size()) return std::nullopt;
        const std::string_view rest = chars.substr(abbreviationAt);
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        zone.types.push_back({bigEndian(bytes, t, 4), bytes[t + 4] != 0, std::string(rest.substr(0, end))});
    }
    // Before the first listed change the zone keeps its first standard-time clock.
    std::size_t before = 0;
    while (before < zone.types.size() && zone.types[before].daylightSaving) ++before;
    if (before == zone.types.size()) before = 0;
    std::vector<ZoneChange> changes{{FAR_PAST, before}};
    for (std::int64_t k = 0; k < c.times; ++k) {
        const std::int64_t when = bigEndian(bytes, at + std::size_t(k * timeWidth), timeWidth);
        const auto type = std::size_t(static_cast<unsigned char>(bytes[indexAt + std::size_t(k)]));
        if (type >= zone.types.size()) return std::nullopt;
        if (when <= FAR_PAST && changes.size() == 1) {
            changes.back().type = type;  // a change at the beginning of time names the first clock
            continue;
        }
        if (when <= changes.back().atSeconds) return std::nullopt;  // changes out of order
        changes.push_back({when, type});
    }
    // A change to the clock already in force changes nothing: dropped, so
    // that the last change is the last real one.
    for (const ZoneChange& change : changes) {
        const ZoneClockType& now = zone.types[change.type];
        if (!zone.changes.empty()) {
            const ZoneClockType& was = zone.types[zone.changes.back().type];
            if (now.offsetSeconds == was.offsetSeconds && now.abbreviation == was.abbreviation &&
                now.daylightSaving == was.daylightSaving)
                continue;
        }
        zone.changes.push_back(change);
    }
    if (timeWidth == 8) zone.laterRule = parseLaterRule(laterRuleText(bytes));
    return zone;
}

namespace {

// The period of the zone's clock an instant falls in: the index of its
// change; the last one runs on for ever.
std::size_t periodAt(const NamedZone& zone, std::int64_t utSeconds) {
    const auto next = std::upper_bound(zone.changes.begin(), zone.changes.end(), utSeconds,
                                       [](std::int64_t t, const ZoneChange& c) { return t < c.atSeconds; });
    return std::size_t(std::max<std::ptrdiff_t>(next - zone.changes.begin() - 1, 0));
}

std::int64_t offsetOf(const NamedZone& zone, std::size_t period) {
    return zone.types[zone.changes[period].type].offsetSeconds;
}

// The UT instant of a local time: in a period the clock skips, the change
// that skips it; in one it passes twice, the first time.
std::int64_t instantOfLocal(const NamedZone& zone, std::int64_t localSeconds) {
    constexpr std::int64_t DAY = 86400;
    const std::size_t count = zone.changes.size();
    // The first change whose own clock has not reached the local time yet.
    const auto first = std::upper_bound(zone.changes.begin(), zone.changes.end(), localSeconds,
                                        [&zone](std::int64_t local, const ZoneChange& c) {
                                            return local - zone.types[c.type].offsetSeconds < c.atSeconds;
                                        });
    const auto next = std::size_t(first - zone.changes.begin());
    const std::size_t period = next == 0 ? 0 : next - 1;
    const std::int64_t begin = zone.changes[period].atSeconds;
    const bool lastPeriod = period + 1 >= count;
    const std::int64_t asFirst = localSeconds - offsetOf(zone, period);
    if (asFirst < begin + DAY && period > 0) {
        // Also the clock of the period before, when it still runs then: the earlier wins.
        const std::int64_t asEarlier = localSeconds - offsetOf(zone, period - 1);
        if (asEarlier < begin) return asEarlier;
        return asFirst;
    }
    if (!lastPeriod && asFirst >= zone.changes[period + 1].atSeconds) {
        const std::int64_t asLater = localSeconds - offsetOf(zone, period + 1);
        if (asLater < zone.changes[period + 1].atSeconds) return zone.changes[period + 1].atSeconds;
    }
    return asFirst;
}

ZoneAtNoon clockOf(const ZoneClockType& type) {
    return ZoneAtNoon{double(type.offsetSeconds) / 3600.0, type.daylightSaving, type.abbreviation};
}

ZoneAtNoon clockOf(const LaterClock& later) {
    return ZoneAtNoon{double(later.offsetSeconds) / 3600.0, later.daylightSaving, later.abbreviation};
}

bool isLastPeriod(const NamedZone& zone, std::size_t period) { return period + 1 >= zone.changes.size(); }

}  // namespace

std::optional<ZoneAtNoon> zoneAtNoon(const NamedZone& zone, int year, int month, int day) {
    if (zone.changes.empty() || year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const date::year_month_day date{date::year{year}, date::month{unsigned(month)}, date::day{unsigned(day)}};
    if (!date.ok()) return std::nullopt;
    const std::int64_t noon = std::int64_t(date::sys_days{date}.time_since_epoch().count()) * 86400 + 12 * 3600;
    // A noon that the clock skips is taken just after the change, a noon
    // that it passes twice the first time.
    const std::size_t period = periodAt(zone, instantOfLocal(zone, noon));
    // The file lists changes up to 2037 at most and then keeps its last
    // clock for ever, where its own rule goes on changing.
    if (isLastPeriod(zone, period) && zone.laterRule)
        return clockOf(laterClockAtNoon(*zone.laterRule, year, unsigned(month), unsigned(day)));
    return clockOf(zone.types[zone.changes[period].type]);
}

std::optional<ZoneAtNoon> zoneAtInstant(const NamedZone& zone, double utJulianDay) {
    constexpr double UNIX_EPOCH_JD = 2440587.5;
    // Years -32767 to 32767, with a day to spare either side.
    constexpr double FIRST_JD = -10'246'000.0, LAST_JD = 13'689'000.0;
    if (zone.changes.empty() || !(utJulianDay > FIRST_JD && utJulianDay < LAST_JD)) return std::nullopt;
    const auto seconds = std::int64_t(std::floor((utJulianDay - UNIX_EPOCH_JD) * 86400.0));
    const std::size_t period = periodAt(zone, seconds);
    if (isLastPeriod(zone, period) && zone.laterRule) return clockOf(laterClockAt(*zone.laterRule, seconds));
    return clockOf(zone.types[zone.changes[period].type]);
}

std::string columnLabel(const ZoneAtNoon& clock) {
    const std::string& a = clock.abbreviation;
    if (a.size() == 3 && isAsciiLetter(a[0]) && isAsciiLetter(a[1]) && isAsciiLetter(a[2])) return a;
    return clock.daylightSaving ? "-DT" : "-ST";
}

}  // namespace tz
