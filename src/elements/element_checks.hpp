// Orbits no comet can have: each check gives the reason in a few words, or
// nothing when the value can be used.  Both front ends check what they read
// and what is typed with these.
#pragma once

#include <optional>
#include <string>

#include "orbit/comet_elements.hpp"

namespace elements {

// Read from an element file or a catalogue: a perihelion month outside 1 to
// 12 or day outside 0 to 32, a year beyond 9999 either way, q not above 0,
// e below 0, or any value not finite.
std::optional<std::string> elementValueProblem(const orbit::CometElements& elements);

// "Perihelion date (YYYY,M,D)": a whole year within 9999 either way, a whole
// month 1 to 12 and a day (with its fraction) from 1 to the month's length + 1,
// the end of its last day.
std::optional<std::string> perihelionDateProblem(float year, float month, double day);

// Typed elements: q above 0, e not below 0.
std::optional<std::string> perihelionDistanceProblem(double q);
std::optional<std::string> eccentricityProblem(double e);

}  // namespace elements
