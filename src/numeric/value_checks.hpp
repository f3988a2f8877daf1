// The first of a few named values that is not a finite number, told in a
// few words ("the latitude is not a finite number").
#pragma once

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

namespace numeric {

struct NamedValue {
    const char* name;
    double value;
};

inline std::optional<std::string> firstNotFinite(std::initializer_list<NamedValue> values) {
    for (const NamedValue& v : values) {
        if (!std::isfinite(v.value)) return std::string("the ") + v.name + " is not a finite number";
    }
    return std::nullopt;
}

}  // namespace numeric
