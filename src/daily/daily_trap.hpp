// The daily failure trap: a step whose result is not a usable value leaves
// what it would have set as it was and marks the day.
#pragma once

#include <cmath>
#include <optional>

namespace daily {

class DailyTrap {
public:
    explicit DailyTrap(float& errorFlag) : flag_(errorFlag) {}

    void raise() { flag_ = 1; }

    // Stores the value at 32 bits when it is finite there.
    bool keep(float& target, double value) {
        const float stored = float(value);
        if (!std::isfinite(stored)) {
            raise();
            return false;
        }
        target = stored;
        return true;
    }

    template <class T>
    bool keep(T& target, const std::optional<T>& value) {
        if (!value) {
            raise();
            return false;
        }
        target = *value;
        return true;
    }

private:
    float& flag_;
};

}  // namespace daily
