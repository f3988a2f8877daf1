// Zones of the system's time-zone database, looked up by name, and their
// clock on a calendar date.  A zone is read from its own file alone (the
// TZif file under /usr/share/zoneinfo); the whole database is walked only
// to suggest a spelling for a name it does not have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tz/later_rule.hpp"

namespace tz {

// One clock of a zone: its offset, whether it is daylight saving time, its
// abbreviation.
struct ZoneClockType {
    std::int64_t offsetSeconds = 0;  // local = UT + offset
    bool daylightSaving = false;
    std::string abbreviation;
};

// The clock a zone changes to at an instant (seconds from 1970, UT).
struct ZoneChange {
    std::int64_t atSeconds = 0;
    std::size_t type = 0;  // into NamedZone::types
};

// A zone of the database: the changes its file lists, in time order, the
// first at the far past with the clock before any listed change; no two
// changes in a row to the same clock.
struct NamedZone {
    std::string name;
    std::vector<ZoneClockType> types;
    std::vector<ZoneChange> changes;
    std::optional<LaterRule> laterRule;  // for dates after the last change the file lists
};

// The zone of a TZif file's bytes, or nothing when they are not a whole,
// consistent zone file.
std::optional<NamedZone> zoneOfFile(const std::string& name, std::string_view bytes);

// The zone, or why there is none (a line the user can be shown).
struct ZoneLookup {
    std::optional<NamedZone> zone;
    std::string reason;          // ends with "; did you mean ...?" when there are suggestions
    bool databaseFault = false;  // the system's database is at fault, not the name
    // The database's spelling of a name given in another letter case or
    // with blanks for underscores (europe/paris, America/New York), or of a
    // last part given alone (UTC, paris): up to three.
    std::vector<std::string> suggestions;
};

// Looks up an AREA/CITY name such as Europe/Paris or America/Argentina/Salta.
// Names that could reach outside the database (an absolute path, "..") are
// refused before the database is asked.
ZoneLookup findZone(std::string_view name);

// "; did you mean Europe/Paris?" for a lookup's suggestions, empty for none.
std::string suggestionText(const std::vector<std::string>& names);

// The zone's clock as it stands at 12:00 local time of a date.
struct ZoneAtNoon {
    double hoursAheadOfUt = 0;  // local = UT + hoursAheadOfUt
    bool daylightSaving = false;
    std::string abbreviation;  // as the database has it: CET, AEDT, -03
};

// Empty for a date the calendar does not have (February 30) or outside the
// years -32767 to 32767.
std::optional<ZoneAtNoon> zoneAtNoon(const NamedZone& zone, int year, int month, int day);

// The zone's clock at a UT instant, a Julian day (the record is the one a
// noon gives).  Empty outside the years -32767 to 32767.
std::optional<ZoneAtNoon> zoneAtInstant(const NamedZone& zone, double utJulianDay);

// The 3-character TZ column text: the abbreviation when it is three letters,
// else "-DT" under daylight saving and "-ST" otherwise.
std::string columnLabel(const ZoneAtNoon& clock);

}  // namespace tz
