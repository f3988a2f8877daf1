#include "tz/report_zone.hpp"

#include <cmath>

#include "sky/degree_trig.hpp"

namespace tz {

std::optional<NamedZoneDay> namedZoneForDay(const NamedZone& zone, const civil::Date& date) {
    const auto whole = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e6 && std::floor(v) == v; };
    if (!whole(date.year) || !whole(date.month) || !whole(date.day)) return std::nullopt;
    const std::optional<ZoneAtNoon> clock = zoneAtNoon(zone, int(date.year), int(date.month), int(date.day));
    if (!clock) return std::nullopt;
    NamedZoneDay result;
    result.clock = *clock;
    result.zone.zoneNumber = float(-clock->utOffsetHours - 4.0);
    result.zone.daylightSaving = false;
    result.zone.label = columnLabel(*clock);
    // The standard meridian of that zone number as the site's clock forms
    // it: 15 degrees an hour, held in degrees, then turned into radians.
    const float degToRad = float(double(sky::PI32) / 180.0);
    const float meridianDeg = float(15.0 * (double(result.zone.zoneNumber) + 4.0));
    result.zone.meridianRad = float(double(meridianDeg) * double(degToRad));
    return result;
}

}  // namespace tz
