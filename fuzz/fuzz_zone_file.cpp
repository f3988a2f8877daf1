// Any bytes as a zone file: either refused, or a zone whose every date and
// instant has a clock of one of the file's own offsets (or its later
// rule's), never a read past the bytes given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks.hpp"
#include "tz/named_zone.hpp"

namespace {

void check(bool holds, const char* what) {
    if (!holds) fuzzcheck::fail(what, "");
}

bool offsetOfTheZone(const tz::NamedZone& zone, double hoursAheadOfUt) {
    for (const tz::ZoneClockType& type : zone.types)
        if (double(type.offsetSeconds) / 3600.0 == hoursAheadOfUt) return true;
    return zone.laterRule && (double(zone.laterRule->standardOffset) / 3600.0 == hoursAheadOfUt ||
                              double(zone.laterRule->daylightOffset) / 3600.0 == hoursAheadOfUt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the bytes given, so that a read past them is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto zone = tz::zoneOfFile("Fuzz/Zone", bytes);
    if (!zone) return 0;
    check(!zone->types.empty() && !zone->changes.empty(), "a zone has a clock and a first period");
    for (std::size_t k = 0; k < zone->changes.size(); ++k) {
        check(zone->changes[k].type < zone->types.size(), "each change names a clock of the file");
        if (k > 0) check(zone->changes[k - 1].atSeconds < zone->changes[k].atSeconds, "changes in time order");
    }
    for (const int year : {-32000, 1900, 1970, 2000, 2037, 2100, 32000}) {
        for (const int month : {1, 3, 6, 10, 12}) {
            const auto noon = tz::zoneAtNoon(*zone, year, month, 15);
            check(noon.has_value(), "every date has a clock");
            check(offsetOfTheZone(*zone, noon->hoursAheadOfUt), "a noon's offset is one of the zone's");
        }
    }
    for (const double jd : {-1e7, 2415020.5, 2440587.5, 2451545.0, 2465000.3, 1.3e7}) {
        const auto clock = tz::zoneAtInstant(*zone, jd);
        check(clock.has_value(), "every instant has a clock");
        check(offsetOfTheZone(*zone, clock->hoursAheadOfUt), "an instant's offset is one of the zone's");
    }
    return 0;
}
