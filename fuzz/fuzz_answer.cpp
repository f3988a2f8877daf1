// Answer lines as a user might type them: whatever is typed, the parser
// either refuses the line or gives exactly the values asked for, each of its
// type and finite, and an accepted answer typed again in its plain form reads
// back as the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checks.hpp"
#include "console/values.hpp"

using console::Value;
using console::ValueType;

namespace {

std::vector<ValueType> typesFrom(std::uint8_t code) {
    static const ValueType kinds[4] = {ValueType::Text, ValueType::Single, ValueType::Double,
                                       ValueType::Single};
    std::vector<ValueType> types;
    const int count = (code & 3) + 1;
    for (int k = 0; k < count && k < 3; ++k) types.push_back(kinds[(code >> (2 + 2 * k)) & 3]);
    if (count == 4) types.push_back(ValueType::Text);
    return types;
}

std::size_t indexOf(ValueType type) {
    return type == ValueType::Text ? 0 : type == ValueType::Single ? 1 : 2;
}

// The answer typed back: numbers in plain form, texts in double quotes.
bool retyped(const std::vector<Value>& values, std::string& line) {
    line.clear();
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) line += ',';
        if (const auto* text = std::get_if<std::string>(&values[k])) {
            if (text->find('"') != std::string::npos) return false;
            line += '"' + *text + '"';
        } else if (const auto* single = std::get_if<float>(&values[k])) {
            line += console::plainNumberText(*single);
        } else {
            line += console::plainNumberText(std::get<double>(values[k]));
        }
    }
    return true;
}

void checkSame(const Value& first, const Value& again) {
    if (first.index() != again.index()) fuzzcheck::fail("type changed on retyping", "");
    if (const auto* text = std::get_if<std::string>(&first)) {
        if (*text != std::get<std::string>(again)) fuzzcheck::fail("text changed on retyping", *text);
        return;
    }
    const double a = std::holds_alternative<float>(first) ? double(std::get<float>(first))
                                                          : std::get<double>(first);
    const double b = std::holds_alternative<float>(again) ? double(std::get<float>(again))
                                                          : std::get<double>(again);
    const int digits = std::holds_alternative<float>(first) ? 7 : 16;
    // The plain form keeps 7 (or 16) significant digits; reading it back
    // rounds once more to the width of the value.
    const double allowed = std::fabs(a) * std::pow(10.0, 1 - digits) +
                           (digits == 7 ? 1e-45 : 5e-324);
    if (std::fabs(a - b) > allowed) fuzzcheck::fail("number changed on retyping", console::plainNumberText(a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<ValueType> types = typesFrom(data[0]);
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);

    bool accepted = true;
    const std::vector<Value> values = console::parseAnswer(line, types, accepted);
    if (!accepted) {
        if (!values.empty()) fuzzcheck::fail("refused answer left values", line);
    } else {
        if (values.size() != types.size()) fuzzcheck::fail("wrong number of values", line);
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (values[k].index() != indexOf(types[k])) fuzzcheck::fail("value of the wrong type", line);
            if (const auto* single = std::get_if<float>(&values[k])) {
                if (!std::isfinite(*single)) fuzzcheck::fail("non-finite 32-bit answer", line);
                fuzzcheck::checkPlainText(console::plainNumberText(*single), *single, 7);
            } else if (const auto* wide = std::get_if<double>(&values[k])) {
                if (!std::isfinite(*wide)) fuzzcheck::fail("non-finite 64-bit answer", line);
                fuzzcheck::checkPlainText(console::plainNumberText(*wide), *wide, 16);
            }
        }
        std::string again;
        bool ordinary = true;  // away from the top of the 64-bit range
        for (const Value& v : values)
            if (const auto* d = std::get_if<double>(&v); d && std::fabs(*d) > 1e300) ordinary = false;
        if (ordinary && retyped(values, again)) {
            bool acceptedAgain = false;
            const std::vector<Value> back = console::parseAnswer(again, types, acceptedAgain);
            if (!acceptedAgain) fuzzcheck::fail("retyped answer refused", again);
            for (std::size_t k = 0; k < values.size(); ++k) checkSame(values[k], back[k]);
        }
    }

    // The "(CR = 2000.0)" questions read the number a text begins with.
    const double leading = console::valueOfText(line);
    if (!std::isfinite(leading)) fuzzcheck::fail("valueOfText not finite", line);
    (void)console::isLetter(line, 'Y');
    return 0;
}
