// The Sun's true longitude of date, low precision.
#pragma once

namespace orbit {

// Degrees, 0 <= result < 360.
double sunTrueLongitude(double julianDay);

}  // namespace orbit
