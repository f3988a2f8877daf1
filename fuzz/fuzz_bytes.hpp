// The fuzzer's bytes read as the values of a run: numbers in the order
// taken (zeros once the bytes run out), and a comet's elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "orbit/comet_elements.hpp"

namespace fuzzcheck {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    template <typename T>
    T take() {
        T v{};
        if (size >= sizeof v) {
            std::memcpy(&v, data, sizeof v);
            data += sizeof v;
            size -= sizeof v;
        }
        return v;
    }
};

// Perihelion year, month and day, q, e, the argument of perihelion, node
// and inclination, in that order.
inline orbit::CometElements takeElements(Bytes& in) {
    orbit::CometElements e;
    e.periYear = in.take<float>();
    e.periMonth = in.take<float>();
    e.periDay = in.take<double>();
    e.periDistance = in.take<double>();
    e.eccentricity = in.take<double>();
    e.periArgument = in.take<double>();
    e.ascNode = in.take<double>();
    e.inclination = in.take<double>();
    return e;
}

}  // namespace fuzzcheck
