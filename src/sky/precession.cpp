#include "sky/precession.hpp"

#include <cmath>

namespace sky {

using numeric::Sexagesimal;
using numeric::cosDeg;
using numeric::floorInt;
using numeric::fromSexagesimal;
using numeric::sinDeg;
using numeric::tanDeg;
using numeric::toSexagesimal;

RaDec precessApprox(const RaDec& position, float fromEquinox, float toEquinox) {
    const double ra = position.raHours, dec = position.decDegrees;
    const double raDeg = 15.0 * ra;

    // Annual rates taken at the wanted equinox, not at the middle of the span.
    const double centuries = (double(toEquinox) - 1900.0) / 100.0;
    const double raRate = 3.07234 + 0.00186 * centuries;     // seconds of time per year
    const double decRate = 20.0468 - 0.0085 * centuries;     // seconds of arc per year
    const double decRateTime = decRate / 15.0;               // the same in seconds of time
    const float years = float(double(toEquinox) - double(fromEquinox));

    // Both shifts come from the starting position.
    const double raShift = (raRate + decRateTime * sinDeg(raDeg) * tanDeg(dec)) * double(years);
    const double decShift = decRate * cosDeg(raDeg) * double(years);
    return {ra + raShift / 3600.0, dec + decShift / 3600.0};
}

RaDecParts precessApprox(const RaDecParts& position, float fromEquinox, float toEquinox) {
    // The seconds keep their fraction here: the result is rounded once, at
    // the end, and cutting first would round twice.
    const double raMinutes = position.raMinutes;
    const double raWholeMinutes = floorInt(raMinutes);
    const double ra = fromSexagesimal(position.raHours, raWholeMinutes,
                                      (raMinutes - raWholeMinutes) * 60.0);  // hours
    const double decMinutes = position.decMinutes;
    const double decWholeMinutes = floorInt(decMinutes);
    const double dec = fromSexagesimal(position.decDegrees, decWholeMinutes,
                                       (decMinutes - decWholeMinutes) * 60.0);  // degrees

    const RaDec moved = precessApprox(RaDec{ra, dec}, fromEquinox, toEquinox);
    const double newRa = moved.raHours, newDec = moved.decDegrees;

    // Left unreduced: a right ascension next to 0h may come out below 0h
    // (a negative zero hour) or at 24h; the table decides how to show it.
    const Sexagesimal raParts = toSexagesimal(newRa);
    const Sexagesimal decParts = toSexagesimal(newDec);
    RaDecParts result;
    result.raHours = float(raParts.whole);
    result.raMinutes = float(raParts.minutes + raParts.seconds / 60.0);
    result.decDegrees = float(decParts.whole);
    result.decMinutes = float(decParts.minutes + decParts.seconds / 60.0);
    return result;
}

RaDec onTheSphere(const RaDec& place) {
    double ra = place.raHours, dec = place.decDegrees;
    if (!std::isfinite(ra) || !std::isfinite(dec)) return place;
    dec = std::remainder(dec, 360.0);  // within [-180, 180], exactly
    if (dec > 90.0) {
        dec = 180.0 - dec;
        ra += 12.0;
    } else if (dec < -90.0) {
        dec = -180.0 - dec;
        ra += 12.0;
    }
    ra = std::fmod(ra, 24.0);
    if (ra < 0.0) ra += 24.0;
    if (ra >= 24.0) ra = 0.0;  // a hair below 0h, plus 24, rounds to 24
    return {ra, dec};
}

}  // namespace sky
