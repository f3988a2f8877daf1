#include "civil/zone_clock.hpp"

#include <cmath>

#include "civil/zone_labels.hpp"
#include "numeric/degree_trig.hpp"
#include "civil/named_zone_day.hpp"

namespace civil {

ZoneClock ZoneClock::northAmerican(float zoneNumber, float dstInSummer, float longitudeDeg) {
    const double nearestMeridian = std::floor(double(longitudeDeg) / 15.0 + 0.5);  // in zones of 15 degrees
    const float zoneOffsetFromLongitude = float(nearestMeridian - 4.0 - double(zoneNumber));
    const float degToRad = numeric::DEG_TO_RAD32;
    float meridian = float(15.0 * nearestMeridian - 15.0 * double(zoneOffsetFromLongitude));  // degrees
    meridian = float(double(meridian) * double(degToRad));
    return ZoneClock(NorthAmericanZone{zoneNumber, dstInSummer, meridian});
}

ZoneClock ZoneClock::named(tz::NamedZone zone) { return ZoneClock(NamedZoneRule{std::move(zone)}); }

ZoneOfDay ZoneClock::on(const Date& date) const {
    if (const auto* na = std::get_if<NorthAmericanZone>(&rule_)) return northAmericanZoneOfDay(*na, date);
    const auto& named = std::get<NamedZoneRule>(rule_);
    if (const auto day = namedZoneForDay(named.zone, date)) return day->zone;
    ZoneOfDay unknown;
    unknown.label = std::nullopt;
    return unknown;
}

}  // namespace civil
