#include "dialogue/value_checks.hpp"

#include <cmath>

#include "civil/date_checks.hpp"
#include "report/run_request.hpp"
#include "site/site_file.hpp"

namespace dialogue {

std::optional<std::string> firstDayProblem(float year, float month, float day) {
    if (auto problem = civil::yearMonthProblem(year, month)) return problem;
    if (!std::isfinite(day) || std::floor(day) != day) return "the first day is a whole day, without a fraction";
    if (day < 1.0f || day > civil::monthLengthOf(year, month)) return civil::monthHasDaysText(year, month);
    return std::nullopt;
}

std::string unusableSiteFileLine(const std::string& reason) {
    return std::string(site::SITE_FILE_NAME) + " cannot be read: " + reason + "; enter the site again";
}

std::optional<std::string> dayCountProblem(float dayCount) {
    if (!(double(dayCount) <= double(report::MAX_DAY_COUNT))) return "more than 1,000,000 days";
    return std::nullopt;
}

}  // namespace dialogue
