#include "orbit/plane_crossings.hpp"

#include <cmath>

#include "civil/julian_day.hpp"
#include "orbit/element_reduction.hpp"
#include "orbit/sun.hpp"
#include "numeric/degree_trig.hpp"

namespace orbit {

namespace {

using civil::dateToJulianDay;
using civil::julianDayToDate;
using numeric::floorInt;
using numeric::signOf;

constexpr double HALF_YEAR_DAYS = 182.625;
constexpr double LONGITUDE_TOLERANCE_DEG = 0.001;
// Each step moves by the remaining longitude difference in days, so the
// search settles in a few steps; the cap only stops elements that never do.
constexpr int STEP_CAP = 1000;

// The shorter way round from the Sun's longitude to the target, in [-180, 180).
double differenceOnCircle(double target, double longitude) {
    double d = target - longitude;
    if (d >= 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

}  // namespace

CrossingDate crossingDateOf(double julianDay) {
    const civil::Date date = julianDayToDate(julianDay);
    const float hours = float((date.day - floorInt(date.day)) * 24.0);
    CrossingDate crossing;
    crossing.date = date;
    crossing.minute = floorInt(float((double(hours) - double(floorInt(hours))) * 60.0));
    crossing.hour = floorInt(hours);
    return crossing;
}

CrossingDates orbitalPlaneCrossings(const civil::Date& reference, double inclination, double periArgument,
                                    double ascNode, float elementEquinox) {
    const double refDay = reference.day;
    const float refMonth = reference.month, refYear = reference.year;
    // The Sun's longitude is of the date, so the node is referred to the
    // equinox of the reference date first.
    const float refYearFraction =
        float((double(refMonth) - 1.0) / 12.0 + double(refYear) + refDay / 365.0);
    double node =
        reduceElements(inclination, periArgument, ascNode, elementEquinox, refYearFraction).ascNode;
    const double refJulianDay = dateToJulianDay(reference);

    // Start from a calendar in which the Sun passes longitude 0 on day 79.5
    // of the year; near 0 the estimate keeps clear of the turn of the year.
    double startTarget = node;
    if (node < 10.0) startTarget = 10.0;
    if (node > 350.0) startTarget = 350.0;
    float startOffset = float((double(floorInt(refYearFraction)) + (startTarget * 365.0 / 360.0 + 79.5) / 365.0 -
                               double(refYearFraction)) *
                              365.25);
    if (std::fabs(startOffset) > HALF_YEAR_DAYS)
        startOffset = float(double(startOffset) - 360.0 * signOf(double(startOffset)));
    double julianDay = refJulianDay + double(startOffset);

    CrossingDates crossings;
    for (CrossingDate* crossing : {&crossings.firstCrossing, &crossings.secondCrossing}) {
        // The Sun moves about a degree a day: step by the difference in days.
        for (int step = 0; step < STEP_CAP; ++step) {
            const double remaining = differenceOnCircle(node, sunTrueLongitude(julianDay));
            if (std::fabs(remaining) < LONGITUDE_TOLERANCE_DEG) break;
            julianDay += remaining;
        }
        *crossing = crossingDateOf(julianDay);

        node += 180.0;
        if (node >= 360.0) node -= 360.0;
        // The other crossing lies on the other side of the reference date.
        julianDay += julianDay > refJulianDay ? -HALF_YEAR_DAYS : HALF_YEAR_DAYS;
    }
    return crossings;
}

}  // namespace orbit
