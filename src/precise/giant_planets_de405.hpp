// Jupiter, Saturn, Uranus and Neptune from JPL's DE405, 1990 to 2040: the
// planets whose pull on comets matters most and which ERFA's planetary
// theory has least well (tens of arcseconds for Jupiter and Saturn).
#pragma once

namespace precise {

struct GiantPlanetSeries {
    int planet;            // 5 Jupiter ... 8 Neptune (the barycentre of its system)
    double firstJd;        // TDB (taken as TT)
    double spanDays;
    int coefficients;      // per axis and span
    int spans;
    const double* series;  // [spans][3][coefficients], heliocentric ICRF, AU
};

constexpr int GIANT_PLANET_COUNT = 4;
extern const GiantPlanetSeries GIANT_PLANETS_DE405[GIANT_PLANET_COUNT];

}  // namespace precise
