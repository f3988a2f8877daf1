// Sites that cannot be on the globe: each check gives the reason in a few
// words, or nothing when the value can be used.  Both front ends check what
// they read and what is typed with these.
#pragma once

#include <optional>
#include <string>

#include "site/observer_site.hpp"

namespace site {

// Read from a site file or given as options: a latitude beyond 90 or
// longitude beyond 180 either way, a zone outside the clocks in use, or a
// value not finite.
std::optional<std::string> siteValueProblem(const ObserverSite& site);

// Typed degrees, minutes and seconds of a longitude (`limitDeg` 180) or a
// latitude (90): the degrees at most the limit, minutes and seconds below
// 60, and the angle they make at most the limit.
std::optional<std::string> anglePartsProblem(const char* angleName, double limitDeg, float degrees, float minutes,
                                             float seconds, float angleDeg);

// The clocks in use run from 12 hours behind UT to 14 ahead; a difference
// beyond them is a slip whose report would show clock times past 24:00.
// `hoursAheadOfUt` is local standard time minus UT.
inline constexpr double MIN_HOURS_AHEAD_OF_UT = -12.0, MAX_HOURS_AHEAD_OF_UT = 14.0;
std::optional<std::string> differenceWithUTProblem(float hoursAheadOfUt);

// The North American daylight-saving law is the law of the Americas only.
// They are taken by longitude: 32 to 172 degrees west, from Brazil's islands
// off Recife to the Bering Strait (the Azores lie east of them, the Aleutians
// beyond 172 degrees and the Pacific islands west of them keep no daylight
// saving of that law either way).
inline constexpr double AMERICAS_EAST_EDGE_WEST_DEG = 32.0, AMERICAS_WEST_EDGE_WEST_DEG = 172.0;
bool inTheAmericas(float longitudeWestDeg);

// A site outside the Americas whose clock is a zone number with daylight
// saving, which is always the North American law: the reason it cannot be
// its own, in a few words for "Redo from start (...)".
std::optional<std::string> northAmericanLawProblem(const ObserverSite& site);

}  // namespace site
