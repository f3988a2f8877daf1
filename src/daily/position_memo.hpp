// The comet's latest positions by their instant.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "civil/date.hpp"
#include "orbit/comet_position.hpp"

namespace daily {

// A day asks for the comet at seven instants, and now and then the same
// instant comes again: a rising and a setting that do not occur stand at one
// instant, and the end of a night can be the next day's 0h.  The memo keeps
// the latest positions so that such an instant is computed once; the answer
// is the one the source gave, bit for bit.  It belongs to one comet's series
// of days: the source must not change while the memo lives.
class PositionMemo {
public:
    using Source = std::function<std::optional<orbit::CometPlace>(const civil::Date& instant)>;

    std::optional<orbit::CometPlace> at(const Source& source, const civil::Date& instant);

private:
    // Comfortably more than one day's instants: repeats come within a day
    // and its neighbour.
    static constexpr std::size_t SIZE = 8;
    struct Entry {
        civil::Date instant;
        std::optional<orbit::CometPlace> place;
        bool used = false;
    };
    std::array<Entry, SIZE> entries_{};
    std::size_t next_ = 0;  // the entry to be replaced next
};

}  // namespace daily
