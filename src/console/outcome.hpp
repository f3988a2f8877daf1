// How an operation that may stop the run reports back: done, or stopped with
// the line the user is shown and the exit status.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace console {

// Why a run ends before its report is complete.
struct Stop {
    std::string message;  // one line, shown as it stands
    int status = 1;       // the program's exit status
};

// Done, or stopped.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Stop stop) : stop_(std::move(stop)) {}

    explicit operator bool() const { return !stop_; }
    const Stop& stop() const { return *stop_; }

private:
    std::optional<Stop> stop_;
};

// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : content_(std::move(value)) {}
    Result(Stop stop) : content_(std::move(stop)) {}

    explicit operator bool() const { return std::holds_alternative<T>(content_); }
    T& operator*() { return std::get<T>(content_); }
    const T& operator*() const { return std::get<T>(content_); }
    T* operator->() { return &std::get<T>(content_); }
    const T* operator->() const { return &std::get<T>(content_); }
    const Stop& stop() const { return std::get<Stop>(content_); }

private:
    std::variant<T, Stop> content_;
};

}  // namespace console
