// First-order precession of a right ascension and declination.
#pragma once

#include "sky/degree_trig.hpp"

namespace sky {

// The result is not brought back into 0h to 24h.
RaDecParts precessApprox(const RaDecParts& position, float fromEquinox, float toEquinox);

}  // namespace sky
