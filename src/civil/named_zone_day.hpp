// A named zone's day in the terms of the report's zone arithmetic.
#pragma once

#include <optional>

#include "civil/date.hpp"
#include "civil/zone_clock.hpp"
#include "tz/named_zone.hpp"

namespace civil {

// The report's clock works from a zone number, -(offset from UT in hours) - 4,
// with a daylight flag that moves the clock one hour.  A named zone's day is
// a zone number of the day's whole offset (daylight saving included) with
// the flag off: the clock is then exactly the clock of that zone number,
// whatever size the zone's daylight saving has.  The label is the zone's
// abbreviation at noon (see tz::columnLabel).
struct NamedZoneDay {
    ZoneOfDay zone;      // zoneNumber of the day's offset, daylightSaving false, label, meridian
    tz::ZoneAtNoon clock;  // the database's offset, daylight state and abbreviation at noon
};

// Empty when the date cannot be looked up (not a real calendar date).
std::optional<NamedZoneDay> namedZoneForDay(const tz::NamedZone& zone, const Date& date);

}  // namespace civil
