#include "daily/position_memo.hpp"

#include <bit>
#include <cstdint>

namespace daily {

namespace {

// The same instant to the bit: a negative zero or a NaN is not taken for
// anything else.
bool sameInstant(const civil::Date& a, const civil::Date& b) {
    return std::bit_cast<std::uint32_t>(a.year) == std::bit_cast<std::uint32_t>(b.year) &&
           std::bit_cast<std::uint32_t>(a.month) == std::bit_cast<std::uint32_t>(b.month) &&
           std::bit_cast<std::uint64_t>(a.day) == std::bit_cast<std::uint64_t>(b.day);
}

}  // namespace

std::optional<orbit::CometPlace> PositionMemo::at(const Source& source, const civil::Date& instant) {
    for (const Entry& entry : entries_) {
        if (entry.used && sameInstant(entry.instant, instant)) return entry.place;
    }
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % SIZE;
    entry.instant = instant;
    entry.place = source(instant);
    entry.used = true;
    return entry.place;
}

}  // namespace daily
