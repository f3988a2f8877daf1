// The comet's orbit as the precise method takes it: the elements referred to
// the ecliptic and equinox J2000.0, the perihelion time and the epoch of
// osculation on the TT scale.
#pragma once

#include <optional>

#include "orbit/comet_elements.hpp"

namespace precise {

struct OrbitElements {            // heliocentric, ecliptic and equinox J2000.0
    double perihelionTtJd = 0;    // Julian day, TT
    double perihelionDistanceAu = 0, eccentricity = 0;
    double inclinationDeg = 0, ascendingNodeDeg = 0, perihelionArgumentDeg = 0;
    std::optional<double> epochTtJd;  // epoch of osculation, 0h TT of its date
};

// The elements of any equinox referred to J2000.0 by rotating the orbit's
// pole and perihelion direction with the IAU 1976 precession, whose mean
// obliquity at J2000.0 (84381.448") is the one that defines the J2000 ecliptic
// of the Minor Planet Center's and JPL's elements.  An equinox before 1984 is
// a Besselian year of the FK4 system (1950.0 is B1950.0), carried to J2000
// (FK5) through B1950.0 by the rotation the catalogues used; from 1984 on the
// equinox is a Julian year.  Empty for values no orbit can have: a
// perihelion distance of zero or less, a negative eccentricity, a value that
// is not a finite number, a month outside 1 to 12.
std::optional<OrbitElements> orbitElementsOf(const orbit::CometElements& elements);

}  // namespace precise
