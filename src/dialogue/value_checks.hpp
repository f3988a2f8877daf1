// Values that cannot mean what they stand for: an orbit no comet can have,
// a site off the globe, a day count that would never end.  Each check gives
// the reason in a few words, or nothing when the value can be used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "site/observer_site.hpp"
#include "orbit/comet_elements.hpp"

namespace dialogue {

// Read from an element file: a perihelion month outside 1 to 12 or day
// outside 0 to 32, a year beyond 9999 either way, q not above 0, e below 0,
// or any value not finite.
std::optional<std::string> elementValueProblem(const orbit::CometElements& elements);

// Read from the site file: a latitude beyond 90 or longitude beyond 180
// either way, or a value not finite.
std::optional<std::string> siteValueProblem(const site::ObserverSite& site);

// The line for a site file that holds an impossible site.
std::string unusableSiteFileLine(const std::string& reason);

// "First day (YYYY,M,D)": a whole year within 9999 either way, a whole month
// 1 to 12 and a whole day of that month.
std::optional<std::string> firstDayProblem(float year, float month, float day);

// "Perihelion date (YYYY,M,D)": a whole year within 9999 either way, a whole
// month 1 to 12 and a day (with its fraction) from 1 to the month's length + 1,
// the end of its last day.
std::optional<std::string> perihelionDateProblem(float year, float month, double day);

// Typed degrees, minutes and seconds of a longitude (`limitDeg` 180) or a
// latitude (90): the degrees at most the limit, minutes and seconds below
// 60, and the angle they make at most the limit.
std::optional<std::string> anglePartsProblem(const char* angleName, double limitDeg, float degrees, float minutes,
                                             float seconds, float angleDeg);

// Typed elements: q above 0, e not below 0.
std::optional<std::string> perihelionDistanceProblem(double q);
std::optional<std::string> eccentricityProblem(double e);

// "How many days": at most 1,000,000 (beyond that the count could not even
// go down in the 32 bits it is kept in).
// The clocks in use run from 12 hours behind UT to 14 ahead; a difference
// beyond them is a slip whose report would show clock times past 24:00.
inline constexpr double MIN_DIFFERENCE_WITH_UT = -12.0, MAX_DIFFERENCE_WITH_UT = 14.0;
std::optional<std::string> differenceWithUTProblem(float hours);

// An equinox as typed at a question or an option: a year with or without
// decimals (2000, 1950.5), alone or after J or B in either case (J2000,
// b1950), blanks around it allowed, from 1000 to 3000, as far as the
// precession of the coordinates holds.  The year, or why the text is none.
inline constexpr double MIN_EQUINOX = 1000.0, MAX_EQUINOX = 3000.0;
struct EquinoxText {
    std::optional<float> year;
    std::string problem;  // when there is no year
};
EquinoxText equinoxOfText(std::string_view text);

inline constexpr double MAX_DAY_COUNT = 1000000.0;
std::optional<std::string> dayCountProblem(float dayCount);

}  // namespace dialogue
