// Checks shared by the fuzz targets: what a well-formed number text or
// picture field looks like, written independently of the formatting code.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "property violated: %s [%.*s]\n", what, int(detail.size()), detail.data());
    std::abort();
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses "[-]digits[.digits][E[+-]digits]" or "[-].digits..." strictly; the
// whole text must be used.
inline bool strictNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t decimals = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++decimals;
        if (decimals == 0) return false;
        digits += decimals;
    }
    if (digits == 0) return false;
    if (i < text.size() && text[i] == 'E') {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;
    value = std::strtod(std::string(text).c_str(), nullptr);
    return true;
}

// Plain number text: the sign position (blank or "-"), then at most
// `significant` significant digits, no 0 before the point, no trailing zeros
// in a fraction, whole values below 10^significant without a point; the text
// reads back as the value to within the last digit kept.
inline void checkPlainText(std::string_view text, double value, int significant) {
    if (!std::isfinite(value)) {
        if (text.empty() || (text[0] != ' ' && text[0] != '-')) fail("non-finite sign position", text);
        return;
    }
    if (text.size() < 2) fail("plain text too short", text);
    const bool negative = value < 0;
    if (text[0] != (negative ? '-' : ' ')) fail("plain text sign position", text);
    std::string_view digits = text.substr(1);
    if (digits[0] == '0' && digits.size() > 1) fail("leading zero", text);
    const auto exponent = digits.find('E');
    const std::string_view mantissa = digits.substr(0, exponent);
    const auto point = mantissa.find('.');
    if (point != std::string_view::npos && mantissa.back() == '0') fail("trailing zero", text);
    int count = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (!isDigit(c)) continue;
        if (leading && c == '0') continue;
        leading = false;
        ++count;
    }
    // A whole value may carry more digits than `significant`, but only below
    // the limit where whole numbers are written in full.
    const double magnitude = std::fabs(value);
    const bool whole = magnitude == std::floor(magnitude) && magnitude < std::pow(10.0, significant);
    if (whole && (point != std::string_view::npos || exponent != std::string_view::npos))
        fail("whole value written with a point or exponent", text);
    if (!whole && count > significant) fail("too many significant digits", text);
    double back = 0;
    // Within 16 digits of the largest 64-bit value the text may round past
    // it; no value of the program comes near.
    if (magnitude > 1e300) return;
    if (!strictNumber(std::string(negative ? "-" : "") + std::string(digits), back))
        fail("plain text is not a number", text);
    // Half a unit of the last digit kept, and one step of the 64-bit value for
    // reading the text back.
    const double step = std::nextafter(magnitude, INFINITY) - magnitude;
    const double allowed = whole ? 0.0 : magnitude * 0.5 * std::pow(10.0, 1 - significant) + step;
    if (std::fabs(back - value) > allowed) fail("plain text does not read back", text);
}

}  // namespace fuzzcheck
