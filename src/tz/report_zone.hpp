// A named zone's day in the terms of the report's zone arithmetic.
#pragma once

#include <optional>
#include <string>

#include "report/zone_labels.hpp"
#include "tz/named_zone.hpp"

namespace tz {

// The report's clock works from a zone number, -(offset from UT in hours) - 4,
// with a daylight flag that moves the clock one hour.  A named zone's day is
// a zone number of the day's whole offset (daylight saving included) with
// the flag off: the clock is then exactly the clock of that zone number,
// whatever size the zone's daylight saving has.
struct NamedZoneDay {
    float zoneNumber = 0;    // for the day's UT conversions (zone + 4 - dstActive) and rising and setting
    report::ZoneOfDay zone;  // label, dstActive (0), labelIndex (= zoneNumber), working zoneMeridian
    ZoneAtNoon clock;        // the database's offset, daylight state and abbreviation at noon
};

// degToRad is the report's degree-to-radian factor, with which the standard
// zone meridian of a zone number is formed.  Empty when the date cannot be
// looked up.
std::optional<NamedZoneDay> namedZoneForDay(const NamedZone& zone, float year, float month, float day,
                                            float degToRad);

}  // namespace tz
