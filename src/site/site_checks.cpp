#include "site/site_checks.hpp"

#include <cmath>
#include <initializer_list>

#include "civil/zone_clock.hpp"
#include "numeric/value_checks.hpp"

namespace site {

std::optional<std::string> anglePartsProblem(const char* angleName, double limitDeg, float degrees, float minutes,
                                             float seconds, float angleDeg) {
    const std::string limit = std::to_string(int(limitDeg));
    if (auto problem = numeric::firstNotFinite({{"degrees", double(degrees)},
                                       {"minutes", double(minutes)},
                                       {"seconds", double(seconds)}}))
        return problem;
    if (std::fabs(double(degrees)) > limitDeg) return std::string("degrees of ") + angleName + " are " + limit + " at most";
    if (std::fabs(double(minutes)) >= 60.0) return "minutes are below 60";
    if (std::fabs(double(seconds)) >= 60.0) return "seconds are below 60";
    if (std::fabs(double(angleDeg)) > limitDeg) return std::string("a ") + angleName + " is " + limit + " degrees at most";
    return std::nullopt;
}

std::optional<std::string> siteValueProblem(const ObserverSite& site) {
    if (auto problem = numeric::firstNotFinite({{"longitude", double(site.longitudeWestDeg)},
                                       {"latitude", double(site.latitudeDeg)},
                                       {"time zone", double(site.zoneNumber)},
                                       {"daylight saving flag", double(site.dstInSummer)},
                                       {"elevation", double(site.elevationM)}}))
        return problem;
    if (!(double(site.elevationM) >= MIN_ELEVATION_M && double(site.elevationM) <= MAX_ELEVATION_M))
        return "the elevation is outside -500 to 9,000 metres";
    if (std::fabs(double(site.longitudeWestDeg)) > 180.0) return "the longitude is beyond 180 degrees";
    if (std::fabs(double(site.latitudeDeg)) > 90.0) return "the latitude is beyond 90 degrees";
    if (!site.namedZone && differenceWithUTProblem(float(civil::standardHoursAheadOfUt(site.zoneNumber))))
        return "the time zone is outside UT-12 to UT+14";
    return std::nullopt;
}

std::optional<std::string> differenceWithUTProblem(float hoursAheadOfUt) {
    if (!(double(hoursAheadOfUt) >= MIN_HOURS_AHEAD_OF_UT && double(hoursAheadOfUt) <= MAX_HOURS_AHEAD_OF_UT))
        return "the difference with UT is -12 to 14 hours";
    return std::nullopt;
}

bool inTheAmericas(float longitudeWestDeg) {
    return double(longitudeWestDeg) >= AMERICAS_EAST_EDGE_WEST_DEG &&
           double(longitudeWestDeg) <= AMERICAS_WEST_EDGE_WEST_DEG;
}

std::optional<std::string> northAmericanLawProblem(const ObserverSite& site) {
    if (site.namedZone || site.dstInSummer == 0 || inTheAmericas(site.longitudeWestDeg)) return std::nullopt;
    return "outside the Americas the zone's own law needs its name, such as Australia/Sydney";
}

}  // namespace site
