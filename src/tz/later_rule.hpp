// The rule a zone file gives for the times after the last change it lists
// (a POSIX TZ text such as "CET-1CEST,M3.5.0,M10.5.0/3").  The files list
// changes up to 2037 at most; later dates follow this rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tz {

// A day of the year on which a clock change falls, with its local time.
struct ChangeDay {
    char form = 'M';          // 'M' month.week.weekday, 'J' 1-365 without February 29, 'n' 0-365
    int month = 0, week = 0, weekday = 0;  // for 'M': week 5 is the last
    int number = 0;           // for 'J' and 'n'
    std::int64_t atSeconds = 2 * 3600;  // local time of the change, may be negative or past 24 h
};

struct LaterRule {
    std::string standardName, daylightName;
    std::int64_t standardOffset = 0;  // seconds, local = UT + offset
    std::int64_t daylightOffset = 0;
    bool hasDaylight = false;
    ChangeDay start, end;  // start in standard time, end in daylight time
};

// Empty when the text is not a rule this reader knows.
std::optional<LaterRule> parseLaterRule(std::string_view text);

// The text at the end of a zone file (TZif version 2 or later), empty if none.
std::string laterRuleText(std::string_view fileBytes);

struct LaterClock {
    std::int64_t offsetSeconds = 0;
    bool daylightSaving = false;
    std::string abbreviation;
};

// The clock at 12:00 local time of a date (a valid Gregorian date).  A noon
// the clock skips counts as after the change, one it passes twice as before.
LaterClock laterClockAtNoon(const LaterRule& rule, int year, unsigned month, unsigned day);

// The clock at a UT instant, seconds from 1970 (years -32767 to 32767).
LaterClock laterClockAt(const LaterRule& rule, std::int64_t utSeconds);

}  // namespace tz
