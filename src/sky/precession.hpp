// First-order precession of a right ascension and declination.
#pragma once

#include "numeric/degree_trig.hpp"
#include "sky/ra_dec_parts.hpp"

namespace sky {

struct RaDec {
    double raHours = 0;
    double decDegrees = 0;
};

// The result is not brought back into 0h to 24h.
RaDec precessApprox(const RaDec& position, float fromEquinox, float toEquinox);
// The same for the parts, the result with its seconds rounded to the whole second.
RaDecParts precessApprox(const RaDecParts& position, float fromEquinox, float toEquinox);

// The same place with its right ascension within [0, 24) hours and its
// declination within [-90, 90] degrees: a declination carried past a pole
// comes back down on the other side of it, the right ascension 12 hours
// round.  A place that is not finite is returned as it is.
RaDec onTheSphere(const RaDec& place);

}  // namespace sky
