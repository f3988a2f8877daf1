#include "civil/iso_date.hpp"

#include <charconv>
#include <cstddef>

namespace civil {

void appendPadded(std::string& out, long value, int width) {
    char digits[24];
    const bool negative = value < 0;
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, negative ? -(long long)value : (long long)value);
    const std::ptrdiff_t count = end - digits;
    if (negative) {
        out += '-';
        --width;
    }
    if (count < width) out.append(std::size_t(width - count), '0');
    out.append(digits, std::size_t(count));
}

void appendIsoDate(std::string& out, long year, long month, long day) {
    appendPadded(out, year, 4);
    out += '-';
    appendPadded(out, month, 2);
    out += '-';
    appendPadded(out, day, 2);
}

std::string isoDateText(long year, long month, long day) {
    std::string text;
    appendIsoDate(text, year, month, day);
    return text;
}

}  // namespace civil
