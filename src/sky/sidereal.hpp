// Greenwich sidereal time and a body's altitude and azimuth.
#pragma once

#include <optional>

#include "civil/date.hpp"
#include "numeric/degree_trig.hpp"
#include "sky/ra_dec_parts.hpp"

namespace sky {

// A position as the horizon computations read it: the right ascension in
// hours with its seconds cut to the whole second, the declination in degrees
// (negative for a negative-zero whole part).
double rightAscensionCutHours(const RaDecParts& position);
double declinationDegrees(const RaDecParts& position);

// The date's day is a whole day of the month; results in hours.
double siderealDayStart(const civil::Date& date);
double utToGreenwichSidereal(double ut, const civil::Date& date);
// The same from the date's siderealDayStart, for callers that keep it.
double utToGreenwichSiderealFrom(double ut, double dayStart);
double greenwichSiderealToUt(double gst, const civil::Date& date);
double greenwichSiderealToUtFrom(double gst, double dayStart);

struct HorizonPosition {
    float altitude = 0;  // degrees
    float azimuth = 0;   // degrees from north through east
};

// latitudeDeg north positive, longitudeWestDeg west positive; the instant's
// day carries the fraction of the UT day.  Empty when the altitude's arcsine
// fails (a body within rounding of the zenith or nadir).
std::optional<HorizonPosition> altitudeAzimuthAt(const RaDecParts& position, float latitudeDeg,
                                                 float longitudeWestDeg, const civil::Date& instant);
// The same from the siderealDayStart of the instant's whole day.
std::optional<HorizonPosition> altitudeAzimuthFrom(const RaDecParts& position, float latitudeDeg,
                                                   float longitudeWestDeg, const civil::Date& instant, double dayStart);

}  // namespace sky
