#include "console/equinox_text.hpp"

#include <charconv>

namespace console {

EquinoxText equinoxOfText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && (text[0] == 'J' || text[0] == 'j' || text[0] == 'B' || text[0] == 'b')) text.remove_prefix(1);
    const EquinoxText refused{std::nullopt, "an equinox is a year from 1000 to 3000, such as 2000, J2000 or B1950"};
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Digits with a decimal point or none: no sign, exponent or hex, which
    // no year is written with.
    bool digits = false;
    for (char c : text) {
        if (!digit(c) && c != '.') return refused;
        digits = digits || digit(c);
    }
    double year = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year, std::chars_format::fixed);
    if (!digits || ec != std::errc() || end != text.data() + text.size()) return refused;
    if (!(year >= MIN_EQUINOX && year <= MAX_EQUINOX)) return refused;
    return {float(year), {}};
}

}  // namespace console
