#include "cli/option_values.hpp"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "console/names.hpp"

namespace cli {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string cutValue(std::string_view text, std::size_t limit) { return console::shownText(text, limit); }

std::string shownValue(std::string_view text, std::size_t limit) {
    std::string shown(1, '\'');
    shown += cutValue(text, limit);
    shown += '\'';
    return shown;
}

namespace {

template <typename T>
std::optional<T> wholeText(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string numberText(double value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

}  // namespace

void printProblem(std::string_view text) {
    // Whatever the line quotes (a value, a file's field, a name) may hold
    // anything: never a terminal control sequence.
    const std::string shown = "cometeph: " + console::printableText(text) + "\n";
    std::fputs(shown.c_str(), stderr);
}

int reportFailure(const OptionFailure& failure) {
    printProblem(failure.option.empty() ? failure.reason : failure.option + ": " + failure.reason);
    return failure.status;
}

int monthLength(int year, int month) {
    static constexpr int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return LENGTHS[month - 1];
}

Checked<IsoDate> isoDateOf(std::string_view text) {
    const Refusal refused{"a date YYYY-MM-DD is expected, e.g. 2020-07-10, got " + shownValue(text)};
    // YYYY-M-D to YYYY-MM-DD: four digits, then one or two, then one or two.
    const auto dash1 = text.find('-'), dash2 = text.find('-', dash1 == std::string_view::npos ? 0 : dash1 + 1);
    if (dash1 != 4 || dash2 == std::string_view::npos) return refused;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, dash2 - 5), d = text.substr(dash2 + 1);
    for (const std::string_view part : {y, m, d}) {
        if (part.empty() || (part.size() > 2 && part.data() != y.data())) return refused;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return refused;
    }
    IsoDate date;
    date.year = *wholeText<int>(y);
    date.month = *wholeText<int>(m);
    date.day = *wholeText<int>(d);
    if (date.year < 1) return Refusal{"the year must be 0001 or later, got " + shownValue(text)};
    if (date.month < 1 || date.month > 12) return Refusal{"no such month in " + shownValue(text)};
    if (date.day < 1 || date.day > monthLength(date.year, date.month))
        return Refusal{"no such day in " + shownValue(text) + " (the month has " +
                       std::to_string(monthLength(date.year, date.month)) + " days)"};
    return date;
}

Checked<DateOption> dateOptionOf(std::string_view text) {
    const std::string word = lower(text);
    if (word == "today") return DateOption{std::nullopt, 0};
    if (word == "tomorrow") return DateOption{std::nullopt, 1};
    const auto date = isoDateOf(text);
    if (const auto* r = refusalOf(date)) {
        if (r->reason.rfind("a date YYYY-MM-DD", 0) == 0)
            return Refusal{"a date YYYY-MM-DD (e.g. 2020-07-10), today or tomorrow is expected, got " +
                           shownValue(text)};
        return *r;
    }
    return DateOption{std::get<IsoDate>(date), 0};
}

IsoDate daysAfter(const IsoDate& date, int days) {
    using namespace std::chrono;
    const year_month_day later{sys_days{year{date.year} / month{unsigned(date.month)} / day{unsigned(date.day)}} +
                               std::chrono::days{days}};
    return {int(later.year()), int(unsigned(later.month())), int(unsigned(later.day()))};
}

namespace {

// A whole or decimal number, no sign, no exponent: a part of an angle.
std::optional<double> anglePart(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

Checked<double> angleOf(std::string_view text, double limitDeg, char positive, char negative) {
    const bool latitude = positive == 'N';
    const std::string what = latitude ? "a latitude" : "a longitude";
    const std::string range = "from -" + numberText(limitDeg) + " to " + numberText(limitDeg);
    const Refusal refused{what + " is expected: degrees " + range + " (" + (latitude ? "45.5, -33.87" : "-73.57, 2.35") +
                          ") or degrees, minutes and seconds with " + positive + " or " + negative + " (" +
                          (latitude ? "45:30:00N, 33d52m12sS" : "73d34m05sW, 2:21:00E") + "), got " + shownValue(text)};
    std::string_view body = text;
    double sign = 1;
    bool lettered = false;
    if (!body.empty() && std::isalpha(static_cast<unsigned char>(body.back()))) {
        const char letter = char(std::toupper(static_cast<unsigned char>(body.back())));
        if (letter != positive && letter != negative) {
            if (std::string_view("NSEW").find(letter) != std::string_view::npos)
                return Refusal{what + " takes " + positive + " or " + negative + ", got " + shownValue(text)};
            if (letter != 'D' && letter != 'M' && letter != 'S') return refused;
        }
        if (letter == positive || letter == negative) {
            sign = letter == negative ? -1 : 1;
            lettered = true;
            body.remove_suffix(1);
        }
        // "33d52m12s": the s of the seconds, not the south; no hemisphere.
        const bool marked = body.find_first_of("dD") != std::string_view::npos &&
                            body.find_first_of("mM") != std::string_view::npos;
        if (lettered && letter == 'S' && marked && !body.empty() &&
            std::isdigit(static_cast<unsigned char>(body.back())))
            return refused;
    }
    // Without a letter: a signed decimal number, the sign for the hemisphere.
    if (!lettered) {
        const auto value = numberIn(text, -limitDeg, limitDeg);
        if (const auto* r = refusalOf(value)) return r->reason.rfind("must lie", 0) == 0 ? *r : refused;
        return value;
    }
    // Degrees, minutes, seconds: "D:M:S" or "DdMmSs", any trailing parts left out.
    std::vector<std::string_view> parts;
    if (body.find(':') != std::string_view::npos) {
        for (std::size_t start = 0;;) {
            const std::size_t colon = body.find(':', start);
            parts.push_back(body.substr(start, colon == std::string_view::npos ? colon : colon - start));
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
    } else if (body.find_first_of("dD") != std::string_view::npos) {
        std::string_view rest = body;
        for (const char mark : {'d', 'm', 's'}) {
            if (rest.empty()) break;
            const std::size_t at = std::min(rest.find(mark), rest.find(char(std::toupper(mark))));
            if (at == std::string_view::npos) {  // the last mark left out: 45d30N
                parts.push_back(rest);
                rest = {};
                break;
            }
            parts.push_back(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        if (!rest.empty()) return refused;
    } else {
        parts.push_back(body);
    }
    if (parts.empty() || parts.size() > 3) return refused;
    double degrees = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto value = anglePart(parts[i]);
        if (!value) return refused;
        if (i + 1 < parts.size() && std::floor(*value) != *value) return refused;  // decimals in the last part only
        if (i > 0 && *value >= 60) return Refusal{"minutes and seconds are below 60, got " + shownValue(text)};
        degrees += *value / (i == 0 ? 1.0 : i == 1 ? 60.0 : 3600.0);
    }
    if (degrees > limitDeg) return Refusal{"must lie " + range + ", got " + shownValue(text)};
    return sign * degrees;
}

Checked<double> numberIn(std::string_view text, double low, double high) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    const std::string range = "from " + numberText(low) + " to " + numberText(high);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return Refusal{"a number " + range + " is expected, got " + shownValue(text)};
    if (value < low || value > high) return Refusal{"must lie " + range + ", got " + shownValue(text)};
    return value;
}

Checked<long long> wholeNumberIn(std::string_view text, long long low, long long high) {
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    const auto value = wholeText<long long>(text);
    if (!value) return Refusal{"a whole number " + range + " is expected, got " + shownValue(text)};
    if (*value < low || *value > high) return Refusal{"must lie " + range + ", got " + shownValue(text)};
    return *value;
}

Checked<bool> yesNo(std::string_view text) {
    const std::string word = lower(text);
    if (word == "yes") return true;
    if (word == "no") return false;
    return Refusal{"yes or no is expected, got " + shownValue(text)};
}

Checked<std::string> oneOf(std::string_view text, std::initializer_list<std::string_view> words) {
    const std::string word = lower(text);
    std::string listed;
    for (std::string_view w : words) {
        if (word == w) return std::string(w);
        listed += (listed.empty() ? "" : ", ") + std::string(w);
    }
    return Refusal{"one of " + listed + " is expected, got " + shownValue(text)};
}

}  // namespace cli
