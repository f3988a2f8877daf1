// The comet's aspect on a day of the table: brightness, elongation, phase
// angle, tail and constellation of the place behind the RA and DEC columns.
#pragma once

#include <optional>

#include "daily/day_record.hpp"
#include "orbit/comet_aspect.hpp"
#include "orbit/comet_elements.hpp"

namespace daily {

// At 0h UT of the record's date, from the elements the day was computed
// from (angles referred to 1950.0, with H and k where known).  Empty on a
// day without a comet position.
std::optional<orbit::CometAspect> dayAspect(const orbit::CometElements& elements, const DayRecord& record);

}  // namespace daily
