// Real comet orbits of every kind for the precise method's tests, from the
// Minor Planet Center's CometEls.txt (ecliptic and equinox J2000.0).
#pragma once

#include <sstream>
#include <string>

#include "civil/julian_day.hpp"
#include "precise/orbit_elements.hpp"

namespace precise_cases {

struct NamedOrbit {
    const char* name;
    double year, month, day;  // perihelion, TT
    double q, e, peri, node, incl;
};

// Close and fast: 0.49 AU from the Earth in late April 2026.
inline const NamedOrbit R3 = {"C/2025 R3", 2026, 4, 19.8938, 0.498594, 1.000341, 162.2266, 38.6929, 124.7302};
inline const NamedOrbit ENCKE = {"2P/Encke", 2027, 2, 10.2378, 0.338838, 0.847233, 187.2802, 334.0174, 11.3469};
// Interstellar, and far from the Sun through 2026 and after.
inline const NamedOrbit ATLAS_3I = {"3I/ATLAS", 2025, 10, 29.4827, 1.356487, 6.139686, 128.0071, 322.1547, 175.1129};
inline const NamedOrbit DISTANT = {"A/2019 T1", 2021, 1, 14.7575, 4.273279, 0.889535, 90.9529, 6.9201, 120.8007};
inline const NamedOrbit TSUCHINSHAN = {"C/2023 A3", 2024, 9, 27.7603, 0.391577, 1.000154, 308.5388, 21.6082, 139.1085};

// Made up: a parabola whose perihelion lies 0.02 AU outside the Earth's
// place on 2026 April 25.5, tilted 60 degrees: it sweeps past at 0.02 AU,
// several degrees an hour.
inline const NamedOrbit GRAZER = {"grazer", 2026, 4, 25.5, 1.026, 1.0, 0.0, 214.94, 60.0};

inline precise::OrbitElements elementsOf(const NamedOrbit& o) {
    precise::OrbitElements e;
    e.perihelionTtJd = civil::dateToJulianDay({.year = float(o.year), .month = float(o.month), .day = o.day});
    e.perihelionDistanceAu = o.q;
    e.eccentricity = o.e;
    e.inclinationDeg = o.incl;
    e.ascendingNodeDeg = o.node;
    e.perihelionArgumentDeg = o.peri;
    return e;
}

// The perihelion (TT Julian day) and the elements as the reference scripts read them.
inline std::string referenceWords(const NamedOrbit& o) {
    std::ostringstream words;
    words.precision(17);
    words << elementsOf(o).perihelionTtJd << ' ' << o.q << ' ' << o.e << ' ' << o.incl << ' ' << o.node << ' ' << o.peri;
    return words.str();
}

}  // namespace precise_cases
