// Elements of osculation describe a comet's orbit near their epoch; far
// from it the planets' pull has moved the comet off that orbit.  These say
// so when a run's dates lie far from the epoch.
#pragma once

#include <optional>
#include <string>

#include "civil/date.hpp"
#include "orbit/comet_elements.hpp"

namespace cli {

// More than this from the epoch, a two-body orbit may put a comet a degree
// or more from where it is.
inline constexpr double FAR_FROM_EPOCH_DAYS = 365.25;

// Days from the elements' epoch to the farthest of the days from `first`
// on for `dayCount` days; empty for elements without an epoch.
std::optional<double> daysFromEpoch(const orbit::CometElements& elements, const civil::Date& first,
                                    double dayCount);

// The epoch as "2026-01-03".
std::string epochText(const civil::Date& epoch);

// The line for one comet whose run lies far from its epoch, with what
// follows the planets' pull (`remedy`, e.g. "--method precise"); empty
// when the run lies near it or the elements have no epoch.
std::optional<std::string> farFromEpochLine(const orbit::CometElements& elements, const civil::Date& first,
                                            double dayCount, const std::string& remedy);

}  // namespace cli
