#include "daily/day_aspect.hpp"

#include "orbit/comet_position.hpp"

namespace daily {

std::optional<orbit::CometAspect> dayAspect(const orbit::CometElements& elements, const DayRecord& record) {
    if (!record.cometKnown) return std::nullopt;
    const auto place = orbit::cometPosition(elements, record.date);
    if (!place) return std::nullopt;
    return orbit::cometAspect(elements, *place);
}

}  // namespace daily
