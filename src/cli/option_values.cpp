#include "cli/option_values.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/names.hpp"
#include "console/text_cut.hpp"

namespace cli {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string cutValue(std::string_view text, std::size_t limit) {
    const std::string cut = console::firstCharacters(text, limit);
    std::string shown = console::printableText(cut);
    if (cut.size() < text.size()) shown += "...";
    return shown;
}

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
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return refused;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return refused;
    }
    IsoDate date;
    date.year = *wholeText<int>(text.substr(0, 4));
    date.month = *wholeText<int>(text.substr(5, 2));
    date.day = *wholeText<int>(text.substr(8, 2));
    if (date.year < 1) return Refusal{"the year must be 0001 or later, got " + shownValue(text)};
    if (date.month < 1 || date.month > 12) return Refusal{"no such month in " + shownValue(text)};
    if (date.day < 1 || date.day > monthLength(date.year, date.month))
        return Refusal{"no such day in " + shownValue(text) + " (the month has " +
                       std::to_string(monthLength(date.year, date.month)) + " days)"};
    return date;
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
