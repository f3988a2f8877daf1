// The comet's osculating orbital elements.
#pragma once

#include <optional>
#include <string>

#include "civil/date.hpp"

namespace orbit {

struct CometElements {
    std::string cometName;
    float elementEquinox = 2000.0f;  // year
    float periYear = 0;
    float periMonth = 0;
    double periDay = 0;        // day of the month with fraction
    double periDistance = 0;   // q, AU
    double eccentricity = 0;
    double periArgument = 0;   // degrees
    double ascNode = 0;        // degrees
    double inclination = 0;    // degrees
    // The total magnitude's parameters, m1 = H + 5 log10(delta) + 2.5 k log10(r);
    // absent when the source of the elements does not give them.
    std::optional<double> absoluteMagnitude;  // H
    std::optional<double> slopeParameter;     // k
    // The epoch of osculation (a whole day, 0h TT) at which the elements
    // touch the comet's real path; absent when the source does not give one
    // (the ten-line element file, typed elements).
    std::optional<civil::Date> osculationEpoch;
};

}  // namespace orbit
