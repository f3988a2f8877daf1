#include "civil/named_zone_day.hpp"

#include <cmath>

#include "numeric/degree_trig.hpp"

namespace civil {

std::optional<NamedZoneDay> namedZoneForDay(const tz::NamedZone& zone, const Date& date) {
    const auto whole = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e6 && std::floor(v) == v; };
    if (!whole(date.year) || !whole(date.month) || !whole(date.day)) return std::nullopt;
    const std::optional<tz::ZoneAtNoon> clock = tz::zoneAtNoon(zone, int(date.year), int(date.month), int(date.day));
    if (!clock) return std::nullopt;
    NamedZoneDay result;
    result.clock = *clock;
    result.zone.zoneNumber = zoneNumberOf(clock->hoursAheadOfUt);
    result.zone.daylightSaving = false;
    result.zone.label = tz::columnLabel(*clock);
    // The standard meridian of that zone number as the site's clock forms
    // it: 15 degrees an hour, held in degrees, then turned into radians.
    const float degToRad = numeric::DEG_TO_RAD32;
    const float meridianDeg = float(15.0 * standardHoursBehindUt(result.zone.zoneNumber));
    result.zone.meridianRad = float(double(meridianDeg) * double(degToRad));
    return result;
}

}  // namespace civil
