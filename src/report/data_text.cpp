#include "report/data_text.hpp"

#include <charconv>

namespace report {

namespace {

template <typename Number>
std::string shortestTextOf(Number value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

std::string shortestText(double value) { return shortestTextOf(value); }
std::string shortestText(float value) { return shortestTextOf(value); }

double decimalOf(float value) {
    const std::string text = shortestText(value);
    double wide = double(value);
    std::from_chars(text.data(), text.data() + text.size(), wide);
    return wide;
}

std::string csvCell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace report
