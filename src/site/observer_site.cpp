#include "site/observer_site.hpp"

#include <cmath>
#include <ctime>

#include "civil/zone_clock.hpp"
#include "console/values.hpp"

namespace site {

std::string partsPicture(const char* picture, const DisplayParts& parts) {
    return console::formatPicture(picture, {std::fabs(double(parts.degrees)),
                                            std::fabs(double(parts.minutes)),
                                            std::fabs(double(parts.seconds))});
}

DisplayParts displayPartsOf(float angleDeg) {
    // The nearest whole second, carried into the minutes and degrees: 48.85
    // is held as 48.84999847, a hair below 48 51 0, and shows as 48 51 0.
    const float magnitude = angleDeg < 0 ? -angleDeg : angleDeg;
    const double seconds = std::floor(double(magnitude) * 3600.0 + 0.5);
    DisplayParts parts;
    parts.degrees = float(std::floor(seconds / 3600.0));
    parts.minutes = float(std::floor((seconds - double(parts.degrees) * 3600.0) / 60.0));
    parts.seconds = float(seconds - double(parts.degrees) * 3600.0 - double(parts.minutes) * 60.0);
    if (angleDeg < 0) parts.degrees = -parts.degrees;
    return parts;
}

ObserverSite withDisplayParts(ObserverSite site) {
    const DisplayParts lon = displayPartsOf(site.longitudeWestDeg);
    const DisplayParts lat = displayPartsOf(site.latitudeDeg);
    site.lonDeg = lon.degrees;
    site.lonMin = lon.minutes;
    site.lonSec = lon.seconds;
    site.latDeg = lat.degrees;
    site.latMin = lat.minutes;
    site.latSec = lat.seconds;
    return site;
}

civil::ZoneClock zoneClockOf(const ObserverSite& site) {
    if (site.namedZone) return civil::ZoneClock::named(*site.namedZone);
    return civil::ZoneClock::northAmerican(site.zoneNumber, site.dstInSummer, site.longitudeWestDeg);
}

float standardZoneNumber(const tz::NamedZone& zone) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    const int year = utc.tm_year + 1900;
    std::optional<double> offset;
    for (const int month : {1, 7}) {
        const auto clock = tz::zoneAtNoon(zone, year, month, 15);
        if (!clock) continue;
        if (!clock->daylightSaving) {
            offset = clock->hoursAheadOfUt;
            break;
        }
        if (!offset || clock->hoursAheadOfUt < *offset) offset = clock->hoursAheadOfUt;
    }
    return civil::zoneNumberOf(offset.value_or(0.0));
}

}  // namespace site
