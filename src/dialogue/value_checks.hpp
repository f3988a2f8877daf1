// Answers of the dialogue that cannot mean what they stand for: a first day
// not on the calendar, a day count that would never end.  Each check gives
// the reason in a few words, or nothing when the value can be used.  The
// checks of sites and elements, which the command line shares, live with
// them (site/site_checks, elements/element_checks).
#pragma once

#include <optional>
#include <string>

namespace dialogue {

// The line for a site file that holds an impossible site.
std::string unusableSiteFileLine(const std::string& reason);

// "First day (YYYY,M,D)": a whole year within 9999 either way, a whole month
// 1 to 12 and a whole day of that month.
std::optional<std::string> firstDayProblem(float year, float month, float day);

// "How many days": at most report::MAX_DAY_COUNT.
std::optional<std::string> dayCountProblem(float dayCount);

}  // namespace dialogue
