#include "dialogue/value_checks.hpp"

#include <cmath>

#include "civil/day_calendar.hpp"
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

bool whole(double v) { return std::floor(v) == v; }

const char* const MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The year and month of a typed date; the month's length when they are usable.
std::optional<std::string> yearMonthProblem(float year, float month, float& monthLength) {
    if (!std::isfinite(year) || std::fabs(double(year)) > 9999.0) return "a year is within 9999 either way";
    if (!whole(year)) return "a year is a whole number";
    if (!std::isfinite(month) || month < 1.0f || month > 12.0f || !whole(month))
        return "a month is a whole number from 1 to 12";
    static const float LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    monthLength = month == 2.0f ? civil::februaryLength(year) : LENGTHS[int(month) - 1];
    return std::nullopt;
}

std::string monthHas(float year, float month, float monthLength) {
    return std::string(MONTH_NAMES[int(month) - 1]) + " " + std::to_string(int(year)) + " has " +
           std::to_string(int(monthLength)) + " days";
}

}  // namespace

std::optional<std::string> firstDayProblem(float year, float month, float day) {
    float length = 0;
    if (auto problem = yearMonthProblem(year, month, length)) return problem;
    if (!std::isfinite(day) || !whole(day)) return "the first day is a whole day, without a fraction";
    if (day < 1.0f || day > length) return monthHas(year, month, length);
    return std::nullopt;
}

std::optional<std::string> perihelionDateProblem(float year, float month, double day) {
    float length = 0;
    if (auto problem = yearMonthProblem(year, month, length)) return problem;
    if (!std::isfinite(day) || day < 1.0 || day > double(length) + 1.0)
        return monthHas(year, month, length) + ": the day is 1 to " + std::to_string(int(length) + 1) +
               " with its fraction";
    return std::nullopt;
}

std::optional<std::string> anglePartsProblem(const char* angleName, double limitDeg, float degrees, float minutes,
                                             float seconds, float angleDeg) {
    const std::string limit = std::to_string(int(limitDeg));
    if (auto problem = firstNotFinite({{"degrees", double(degrees)},
                                       {"minutes", double(minutes)},
                                       {"seconds", double(seconds)}}))
        return problem;
    if (std::fabs(double(degrees)) > limitDeg) return std::string("degrees of ") + angleName + " are " + limit + " at most";
    if (std::fabs(double(minutes)) >= 60.0) return "minutes are below 60";
    if (std::fabs(double(seconds)) >= 60.0) return "seconds are below 60";
    if (std::fabs(double(angleDeg)) > limitDeg) return std::string("a ") + angleName + " is " + limit + " degrees at most";
    return std::nullopt;
}

std::optional<std::string> perihelionDistanceProblem(double q) {
    if (!(q > 0.0) || !std::isfinite(q)) return "a perihelion distance is above 0";
    return std::nullopt;
}

std::optional<std::string> eccentricityProblem(double e) {
    if (!(e >= 0.0) || !std::isfinite(e)) return "an eccentricity is 0 or more";
    return std::nullopt;
}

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

std::optional<std::string> siteValueProblem(const site::ObserverSite& site) {
    if (auto problem = firstNotFinite({{"longitude", double(site.longitude)},
                                       {"latitude", double(site.latitude)},
                                       {"time zone", double(site.zoneNumber)},
                                       {"daylight saving flag", double(site.dstInSummer)},
                                       {"elevation", double(site.elevationM)}}))
        return problem;
    if (!(double(site.elevationM) >= site::MIN_ELEVATION_M && double(site.elevationM) <= site::MAX_ELEVATION_M))
        return "the elevation is outside -500 to 9,000 metres";
    if (std::fabs(double(site.longitude)) > 180.0) return "the longitude is beyond 180 degrees";
    if (std::fabs(double(site.latitude)) > 90.0) return "the latitude is beyond 90 degrees";
    // The zone number is -(hours from UT) - 4.
    const double hoursFromUT = -double(site.zoneNumber) - 4.0;
    if (!site.namedZone && differenceWithUTProblem(float(hoursFromUT)))
        return "the time zone is outside UT-12 to UT+14";
    return std::nullopt;
}

std::string unusableSiteFileLine(const std::string& reason) {
    return std::string(site::SITE_FILE_NAME) + " cannot be read: " + reason + "; enter the site again";
}

std::optional<std::string> differenceWithUTProblem(float hours) {
    if (!(double(hours) >= MIN_DIFFERENCE_WITH_UT && double(hours) <= MAX_DIFFERENCE_WITH_UT))
        return "the difference with UT is -12 to 14 hours";
    return std::nullopt;
}

std::optional<std::string> dayCountProblem(float dayCount) {
    if (!(double(dayCount) <= MAX_DAY_COUNT)) return "more than 1,000,000 days";
    return std::nullopt;
}

}  // namespace dialogue
