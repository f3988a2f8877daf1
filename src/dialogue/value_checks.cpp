#include "dialogue/value_checks.hpp"

#include <cmath>

#include "site/site_file.hpp"

namespace dialogue {

namespace {

struct NamedValue {
    const char* name;
    double value;
};

std::optional<std::string> firstNotFinite(std::initializer_list<NamedValue> values) {
    for (const NamedValue& v : values) {
        if (!std::isfinite(v.value)) return std::string("the ") + v.name + " is not a finite number";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> elementValueProblem(const orbit::CometElements& e) {
    if (auto problem = firstNotFinite({{"equinox", double(e.elementEquinox)},
                                       {"perihelion year", double(e.periYear)},
                                       {"perihelion month", double(e.periMonth)},
                                       {"perihelion day", e.periDay},
                                       {"perihelion distance", e.periDistance},
                                       {"eccentricity", e.eccentricity},
                                       {"perihelion argument", e.periArgument},
                                       {"longitude of the ascending node", e.ascNode},
                                       {"inclination", e.inclination}}))
        return problem;
    if (std::fabs(double(e.periYear)) > 9999.0) return "the perihelion year is beyond 9999";
    if (e.periMonth < 1.0f || e.periMonth > 12.0f) return "the perihelion month is not 1 to 12";
    if (e.periDay < 0.0 || e.periDay > 32.0) return "the perihelion day is not 0 to 32";
    if (!(e.periDistance > 0.0)) return "the perihelion distance is not above 0";
    if (e.eccentricity < 0.0) return "the eccentricity is below 0";
    return std::nullopt;
}

std::string notElementFileLine(const std::string& fileName, const std::string& reason) {
    return "File \"" + fileName + "\" is not an element file: " + reason;
}

std::optional<std::string> siteValueProblem(const site::ObserverSite& site) {
    if (auto problem = firstNotFinite({{"longitude", double(site.longitude)},
                                       {"latitude", double(site.latitude)},
                                       {"time zone", double(site.zoneNumber)},
                                       {"daylight saving flag", double(site.dstInSummer)}}))
        return problem;
    if (std::fabs(double(site.longitude)) > 180.0) return "the longitude is beyond 180 degrees";
    if (std::fabs(double(site.latitude)) > 90.0) return "the latitude is beyond 90 degrees";
    return std::nullopt;
}

std::string unusableSiteFileLine(const std::string& reason) {
    return std::string(site::SITE_FILE_NAME) + " cannot be read: " + reason + "; enter the site again";
}

std::optional<std::string> dayCountProblem(float dayCount) {
    if (!(double(dayCount) <= MAX_DAY_COUNT)) return "more than 1,000,000 days";
    return std::nullopt;
}

}  // namespace dialogue
