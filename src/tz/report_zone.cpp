#include "tz/report_zone.hpp"

#include <cmath>

namespace tz {

std::optional<NamedZoneDay> namedZoneForDay(const NamedZone& zone, float year, float month, float day,
                                            float degToRad) {
    const auto whole = [](float v) { return std::isfinite(v) && std::fabs(v) < 1e6f && std::floor(v) == v; };
    if (!whole(year) || !whole(month) || !whole(day)) return std::nullopt;
    const std::optional<ZoneAtNoon> clock = zoneAtNoon(zone, int(year), int(month), int(day));
    if (!clock) return std::nullopt;
    NamedZoneDay result;
    result.clock = *clock;
    result.zoneNumber = float(-clock->utOffsetHours - 4.0);
    // The standard meridian of that zone number as the report set-up forms
    // it: 15 degrees an hour, held in degrees, then turned into radians.
    const float meridianDeg = float(15.0 * (double(result.zoneNumber) + 4.0));
    const float meridian = float(double(meridianDeg) * double(degToRad));
    result.zone = report::zoneForDay(result.zoneNumber, 0, meridian, year, 1, 0);
    result.zone.label = columnLabel(*clock);
    return result;
}

}  // namespace tz
