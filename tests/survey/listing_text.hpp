// A survey's list as one text, every value to its last digit: two lists are
// the same list when their texts are equal.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "survey/catalogue_survey.hpp"

namespace survey_test {

inline std::string listingText(const std::vector<survey::CometSurvey>& list) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& c : list) {
        out << c.designation << ' ' << c.catalogueIndex << ' ' << c.firstNight.day << ' ' << c.lastNight.day << ' '
            << c.nightsSeen << ' ' << c.best.bestJd << ' ' << c.best.altitudeDeg << ' ' << c.best.azimuthDeg << ' '
            << c.best.magnitude.value_or(99) << ' ' << c.best.moonDistanceDeg << '\n';
    }
    return out.str();
}

}  // namespace survey_test
