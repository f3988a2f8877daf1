#include "elements/designation.hpp"

#include <charconv>

namespace elements {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Half-month letters run A to Y and second letters A to Z; neither uses I,
// which reads as a 1.
bool isHalfMonth(char c) { return c >= 'A' && c <= 'Y' && c != 'I'; }
bool isSecondLetter(char c) { return isUpper(c) && c != 'I'; }

// Century letters: A is the 1000s, I the 1800s, J the 1900s, K the 2000s.
constexpr char FIRST_CENTURY = 'A';
constexpr char LAST_CENTURY = 'L';
constexpr int FIRST_CENTURY_YEAR = 1000;
// Cycle counts past 619 have no two-character form.
constexpr int MAX_CYCLE = 619;

// "03" is 3, "A5" 105, "Z9" 359, "a5" 365, "z9" 619.
std::optional<int> cycleOf(char tens, char units) {
    if (!isDigit(units)) return std::nullopt;
    int high = 0;
    if (isDigit(tens))
        high = tens - '0';
    else if (isUpper(tens))
        high = 10 + (tens - 'A');
    else if (isLower(tens))
        high = 36 + (tens - 'a');
    else
        return std::nullopt;
    return high * 10 + (units - '0');
}

std::string packedCycle(int cycle) {
    const int high = cycle / 10;
    const char tens = high < 10 ? char('0' + high) : high < 36 ? char('A' + high - 10) : char('a' + high - 36);
    return {tens, char('0' + cycle % 10)};
}

char upper(char c) { return isLower(c) ? char(c - 'a' + 'A') : c; }
char lower(char c) { return isUpper(c) ? char(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> unpackProvisional(std::string_view p) {
    if (p.size() != 7) return std::nullopt;
    if (p[0] < FIRST_CENTURY || p[0] > LAST_CENTURY || !isDigit(p[1]) || !isDigit(p[2]) || !isHalfMonth(p[3]))
        return std::nullopt;
    const auto cycle = cycleOf(p[4], p[5]);
    if (!cycle) return std::nullopt;
    const int year = FIRST_CENTURY_YEAR + (p[0] - FIRST_CENTURY) * 100 + (p[1] - '0') * 10 + (p[2] - '0');
    std::string text = std::to_string(year) + " " + p[3];
    const char last = p[6];
    if (isSecondLetter(last)) {
        // Minor-planet style: the second letter, then the cycle count when there is one.
        text += last;
        if (*cycle > 0) text += std::to_string(*cycle);
        return text;
    }
    // Comet style: numbered from 1 within the half-month, a fragment in lower case.
    if (*cycle < 1 || !(last == '0' || isLower(last))) return std::nullopt;
    text += std::to_string(*cycle);
    if (last != '0') text += std::string("-") + upper(last);
    return text;
}

std::optional<std::string> packProvisional(std::string_view d) {
    // "YYYY " then the half-month letter.
    if (d.size() < 6 || d[4] != ' ') return std::nullopt;
    for (std::size_t k = 0; k < 4; ++k)
        if (!isDigit(d[k])) return std::nullopt;
    const int year = (d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0');
    const int century = year / 100 - FIRST_CENTURY_YEAR / 100;
    if (year < FIRST_CENTURY_YEAR || century > LAST_CENTURY - FIRST_CENTURY) return std::nullopt;
    const char halfMonth = d[5];
    if (!isHalfMonth(halfMonth)) return std::nullopt;
    std::string_view rest = d.substr(6);
    char last = '0';
    bool minorPlanetStyle = false;
    if (!rest.empty() && isUpper(rest.front())) {
        if (!isSecondLetter(rest.front())) return std::nullopt;
        last = rest.front();
        minorPlanetStyle = true;
        rest.remove_prefix(1);
    }
    // The cycle count: digits without a leading zero.
    std::size_t digits = 0;
    while (digits < rest.size() && isDigit(rest[digits])) ++digits;
    int cycle = 0;
    if (digits > 0) {
        if (rest[0] == '0') return std::nullopt;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + digits, cycle);
        if (ec != std::errc() || cycle > MAX_CYCLE) return std::nullopt;
    }
    rest.remove_prefix(digits);
    if (minorPlanetStyle) {
        if (!rest.empty()) return std::nullopt;
    } else {
        if (cycle < 1) return std::nullopt;
        if (!rest.empty()) {
            if (rest.size() != 2 || rest[0] != '-' || !isUpper(rest[1])) return std::nullopt;
            last = lower(rest[1]);
        }
    }
    std::string packed;
    packed += char(FIRST_CENTURY + century);
    packed += char('0' + year / 10 % 10);
    packed += char('0' + year % 10);
    packed += halfMonth;
    packed += packedCycle(cycle);
    packed += last;
    return packed;
}

}  // namespace elements
