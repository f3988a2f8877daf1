#include "tz/later_rule.hpp"

#include <date/date.h>

namespace tz {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}
    bool atEnd() const { return i_ == s_.size(); }
    bool take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

    // A zone abbreviation: three or more letters, or <...> of letters,
    // digits, '+' and '-'.
    std::optional<std::string> name() {
        std::string out;
        if (take('<')) {
            while (i_ < s_.size() && (isLetter(s_[i_]) || isDigit(s_[i_]) || s_[i_] == '+' || s_[i_] == '-'))
                out += s_[i_++];
            if (!take('>')) return std::nullopt;
        } else {
            while (i_ < s_.size() && isLetter(s_[i_])) out += s_[i_++];
        }
        if (out.size() < 3) return std::nullopt;
        return out;
    }

    std::optional<int> number(int limit) {
        if (!isDigit(peek())) return std::nullopt;
        int v = 0;
        while (isDigit(peek())) {
            v = v * 10 + (s_[i_++] - '0');
            if (v > limit) return std::nullopt;
        }
        return v;
    }

    // [+-]hh[:mm[:ss]] in seconds; hours up to 167.
    std::optional<std::int64_t> time() {
        int sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        const auto h = number(167);
        if (!h) return std::nullopt;
        std::int64_t seconds = std::int64_t(*h) * 3600;
        for (int factor : {60, 1}) {
            if (!take(':')) break;
            const auto part = number(59);
            if (!part) return std::nullopt;
            seconds += std::int64_t(*part) * factor;
        }
        return sign * seconds;
    }

    std::optional<ChangeDay> changeDay() {
        ChangeDay c;
        if (take('M')) {
            const auto m = number(12);
            if (!m || *m < 1 || !take('.')) return std::nullopt;
            const auto w = number(5);
            if (!w || *w < 1 || !take('.')) return std::nullopt;
            const auto d = number(6);
            if (!d) return std::nullopt;
            c.month = *m, c.week = *w, c.weekday = *d;
        } else if (take('J')) {
            const auto n = number(365);
            if (!n || *n < 1) return std::nullopt;
            c.form = 'J', c.number = *n;
        } else {
            const auto n = number(365);
            if (!n) return std::nullopt;
            c.form = 'n', c.number = *n;
        }
        if (take('/')) {
            const auto t = time();
            if (!t) return std::nullopt;
            c.atSeconds = *t;
        }
        return c;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// The local date of a change day in a year.
date::local_days dayOf(const ChangeDay& c, int year) {
    using namespace date;
    const local_days jan1{date::year{year} / January / 1};
    if (c.form == 'n') return jan1 + days{c.number};
    if (c.form == 'J') {
        // February 29 is never counted: day 60 is always March 1.
        const bool leap = date::year{year}.is_leap();
        return jan1 + days{c.number - 1 + (leap && c.number >= 60 ? 1 : 0)};
    }
    const date::year_month ym{date::year{year}, date::month{unsigned(c.month)}};
    const local_days first{ym / 1};
    const weekday w1{first};
    const int toWeekday = (c.weekday - int(w1.c_encoding()) + 7) % 7;
    local_days d = first + days{toWeekday + 7 * (c.week - 1)};
    const local_days lastDay{ym / date::last};
    while (d > lastDay) d -= weeks{1};
    return d;
}

// Seconds from 1970 of a local time taken as UT: the offsets are subtracted
// by the caller.
std::int64_t localSeconds(date::local_days d, std::int64_t seconds) {
    return std::int64_t(d.time_since_epoch().count()) * 86400 + seconds;
}

}  // namespace

std::optional<LaterRule> parseLaterRule(std::string_view text) {
    Reader r(text);
    LaterRule rule;
    const auto standard = r.name();
    if (!standard) return std::nullopt;
    const auto west = r.time();
    if (!west) return std::nullopt;
    rule.standardName = *standard;
    rule.standardOffset = -*west;
    if (r.atEnd()) return rule;
    const auto daylight = r.name();
    if (!daylight) return std::nullopt;
    rule.daylightName = *daylight;
    rule.daylightOffset = rule.standardOffset + 3600;
    if (r.peek() != ',') {
        const auto dst = r.time();
        if (!dst) return std::nullopt;
        rule.daylightOffset = -*dst;
    }
    // Without the change days the rule is not known.
    if (!r.take(',')) return std::nullopt;
    const auto start = r.changeDay();
    if (!start || !r.take(',')) return std::nullopt;
    const auto end = r.changeDay();
    if (!end || !r.atEnd()) return std::nullopt;
    rule.start = *start;
    rule.end = *end;
    rule.hasDaylight = true;
    return rule;
}

std::string laterRuleText(std::string_view bytes) {
    if (bytes.size() < 6 || bytes.substr(0, 4) != "TZif" || bytes[4] < '2') return {};
    if (bytes.back() != '\n') return {};
    const auto open = bytes.rfind('\n', bytes.size() - 2);
    if (open == std::string_view::npos) return {};
    return std::string(bytes.substr(open + 1, bytes.size() - open - 2));
}

namespace {

// Whether a UT instant falls in the daylight time that begins in `year`
// (in the south it runs on into the next year, begun in the one before).
bool inDaylightOfYear(const LaterRule& rule, int year, std::int64_t t) {
    // The two changes of the year as instants (seconds from 1970, UT).
    const std::int64_t start = localSeconds(dayOf(rule.start, year), rule.start.atSeconds) - rule.standardOffset;
    const std::int64_t end = localSeconds(dayOf(rule.end, year), rule.end.atSeconds) - rule.daylightOffset;
    return start <= end ? (t >= start && t < end) : (t >= start || t < end);
}

}  // namespace

LaterClock laterClockAtNoon(const LaterRule& rule, int year, unsigned month, unsigned day) {
    const LaterClock standard{rule.standardOffset, false, rule.standardName};
    if (!rule.hasDaylight) return standard;
    const LaterClock daylight{rule.daylightOffset, true, rule.daylightName};
    const date::local_days date{date::year_month_day{date::year{year}, date::month{month}, date::day{day}}};
    const std::int64_t noon = localSeconds(date, 12 * 3600);
    // Noon read on either clock: both in daylight time on a daylight day;
    // one of them when noon is skipped or passed twice.
    return inDaylightOfYear(rule, year, noon - rule.daylightOffset) ||
                   inDaylightOfYear(rule, year, noon - rule.standardOffset)
               ? daylight
               : standard;
}

LaterClock laterClockAt(const LaterRule& rule, std::int64_t utSeconds) {
    const LaterClock standard{rule.standardOffset, false, rule.standardName};
    if (!rule.hasDaylight) return standard;
    // The year of the standard clock's date: the changes of that year decide,
    // as they do for its noons.
    const date::sys_days day{date::days{(utSeconds + rule.standardOffset) / 86400 -
                                        ((utSeconds + rule.standardOffset) % 86400 < 0 ? 1 : 0)}};
    const int year = int(date::year_month_day{day}.year());
    if (inDaylightOfYear(rule, year, utSeconds)) return LaterClock{rule.daylightOffset, true, rule.daylightName};
    return standard;
}

}  // namespace tz
