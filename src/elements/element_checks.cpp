#include "elements/element_checks.hpp"

#include <cmath>

#include "civil/date_checks.hpp"
#include "numeric/value_checks.hpp"

namespace elements {

std::optional<std::string> perihelionDateProblem(float year, float month, double day) {
    if (auto problem = civil::yearMonthProblem(year, month)) return problem;
    const float length = civil::monthLengthOf(year, month);
    if (!std::isfinite(day) || day < 1.0 || day > double(length) + 1.0)
        return civil::monthHasDaysText(year, month) + ": the day is 1 to " + std::to_string(int(length) + 1) +
               " with its fraction";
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
    if (auto problem = numeric::firstNotFinite({{"equinox", double(e.elementEquinox)},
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

}  // namespace elements
