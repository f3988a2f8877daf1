// The IAU constellation that holds a position.
#pragma once

#include <optional>
#include <string_view>

namespace sky {

// A direction of the mean equator and equinox J2000.0 referred to that of
// B1875.0, where the constellation boundaries are drawn, by the IAU 1976
// precession (rigorous, to well under an arcsecond over the 125 years).
struct EquatorialDeg {
    double raDeg = 0;
    double decDeg = 0;
};
EquatorialDeg precessJ2000ToB1875(double raDeg, double decDeg);

// Three-letter abbreviation ("And", "CVn", ...) of the constellation holding
// a right ascension and declination of J2000.0; empty for a non-finite one.
std::optional<std::string_view> constellationOf(double raHours, double decDeg);

}  // namespace sky
