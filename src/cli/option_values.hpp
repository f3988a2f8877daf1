// Checked readings of command-line option values: each gives the value or
// the reason it was refused, worded for one line on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/names.hpp"

namespace cli {

// A refused value: what was expected, for "<option>: <reason>".
struct Refusal {
    std::string reason;
};

// An option that cannot be used: the option at fault, why, and the exit
// status (2 a usage error, 1 a file that cannot be read).
struct OptionFailure {
    std::string option;
    std::string reason;
    int status = 2;
};

// "cometeph: <text>" on standard error, control characters shown as '?'.
// Every line the commands write there goes through here.
void printProblem(std::string_view text);

// "cometeph: <option>: <reason>" on standard error ("cometeph: <reason>"
// for a failure of no option); returns the status.
int reportFailure(const OptionFailure& failure);

template <typename T>
using Checked = std::variant<T, Refusal>;

template <typename T>
const Refusal* refusalOf(const Checked<T>& checked) {
    return std::get_if<Refusal>(&checked);
}

// A value shown back to the user: control characters as '?', cut to `limit`
// characters (never inside one, "..." after a cut) so that a hostile value
// cannot flood the line.
std::string cutValue(std::string_view text, std::size_t limit = 40);

// The same in single quotes.
std::string shownValue(std::string_view text, std::size_t limit = 40);

// A file name shown back: the same, cut only when absurdly long.
inline std::string shownPath(std::string_view path) { return shownValue(path, console::SHOWN_PATH_LENGTH); }

// A calendar date of the Gregorian calendar.
struct IsoDate {
    int year = 0;   // 1 to 9999
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's length
};

// YYYY-MM-DD with a real month and day (2021-02-30 is refused); the month
// and the day may have one digit (2026-1-5).
Checked<IsoDate> isoDateOf(std::string_view text);

// A date option: such a date, or "today" or "tomorrow" (any case), which
// the site's clock turns into a date.
struct DateOption {
    std::optional<IsoDate> date;
    int daysFromToday = 0;  // without a date: 0 today, 1 tomorrow
};
Checked<DateOption> dateOptionOf(std::string_view text);

// The date `days` after a date of the calendar.
IsoDate daysAfter(const IsoDate& date, int days);

// An angle in degrees: decimal (-73.57, the sign for the hemisphere), or
// with the hemisphere letter after it, either case, as decimal degrees
// (73.57W), as D:M[:S] (45:30:00N) or as DdMmSs (73d34m05sW, 45d30mN);
// minutes and seconds below 60, only the last part with decimals, the
// angle within `limitDeg` either way.  `positive` and `negative` are the
// letters of the two hemispheres (N and S, E and W).
Checked<double> angleOf(std::string_view text, double limitDeg, char positive, char negative);

// A decimal number within [low, high] (no trailing text, no locale).
Checked<double> numberIn(std::string_view text, double low, double high);

// A whole number within [low, high].
Checked<long long> wholeNumberIn(std::string_view text, long long low, long long high);

// "yes" or "no" (any case).
Checked<bool> yesNo(std::string_view text);

// One of the given words (any case); the word as listed.
Checked<std::string> oneOf(std::string_view text, std::initializer_list<std::string_view> words);

// Days in the month of a Gregorian year.
int monthLength(int year, int month);

}  // namespace cli
