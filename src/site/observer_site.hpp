// The observing site, and how its angles are shown.
#pragma once

#include <optional>
#include <string>

#include "civil/zone_clock.hpp"
#include "tz/named_zone.hpp"

namespace site {

struct ObserverSite {
    std::string locationName;
    float longitudeWestDeg = 0;  // degrees, west positive, -180 to 180
    float latitudeDeg = 0;       // degrees, north positive, -90 to 90
    float zoneNumber = 0;        // -(standard time's hours ahead of UT) - 4 (civil::zoneNumberOf)
    float dstInSummer = 0;       // any value but 0: daylight saving time in summer
    // Set: the site's clock is this zone of the time zone database, with its
    // own daylight-saving law; zoneNumber (its standard time) and dstInSummer
    // (0) then only stand in for it in the site file.
    std::optional<tz::NamedZone> namedZone;
    // Height above sea level, metres.  Only the precise method uses it; the
    // questions never ask it, and a site file without it has 0.
    float elevationM = 0;
    // Display parts (degrees, minutes, seconds); the degrees carry the sign.
    // As typed when the site was entered, else from the degrees.
    float lonDeg = 0, lonMin = 0, lonSec = 0;
    float latDeg = 0, latMin = 0, latSec = 0;
};

// The elevations a site may have, metres: the shore of the Dead Sea to
// above the highest summit.
inline constexpr double MIN_ELEVATION_M = -500;
inline constexpr double MAX_ELEVATION_M = 9000;

// Degrees, minutes and whole seconds of an angle for display, to the nearest
// second; the degrees carry the sign of the angle.
struct DisplayParts {
    float degrees = 0;
    float minutes = 0;
    float seconds = 0;
};
DisplayParts displayPartsOf(float angleDeg);

// The site with its display parts computed from its degrees.
ObserverSite withDisplayParts(ObserverSite site);

// The three parts in the fields of the picture, without their signs: the
// hemisphere letter in front of them tells the side.
std::string partsPicture(const char* picture, const DisplayParts& parts);

// The site's clock: the named zone's when there is one, else the zone
// number's with the site's daylight-saving habit.
civil::ZoneClock zoneClockOf(const ObserverSite& site);

// The zone number of a named zone's standard time this year, which the
// site file keeps beside the zone's name: a reader that does not know the
// name still gets a clock.
float standardZoneNumber(const tz::NamedZone& zone);

}  // namespace site
