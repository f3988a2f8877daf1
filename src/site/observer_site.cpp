#include "site/observer_site.hpp"

#include <cmath>

#include "console/values.hpp"

namespace site {

std::string partsPicture(const char* picture, const DisplayParts& parts) {
    return console::formatPicture(picture, {std::fabs(double(parts.degrees)),
                                            std::fabs(double(parts.minutes)),
                                            std::fabs(double(parts.seconds))});
}

DisplayParts displayPartsOf(float angleDeg) {
    // Each part is stored at 32 bits before the next one uses it, so 71.2
    // (held as 71.19999695) shows as 71, 11 and 59.
    const float magnitude = angleDeg < 0 ? -angleDeg : angleDeg;
    DisplayParts parts;
    parts.degrees = float(std::floor(double(magnitude)));
    parts.minutes = float(std::floor((double(magnitude) - double(parts.degrees)) * 60.0));
    parts.seconds = float(std::floor(
        (double(magnitude) - double(parts.degrees) - double(parts.minutes) / 60.0) * 3600.0));
    if (angleDeg < 0) parts.degrees = -parts.degrees;
    return parts;
}

ObserverSite withDisplayParts(ObserverSite site) {
    const DisplayParts lon = displayPartsOf(site.longitude);
    const DisplayParts lat = displayPartsOf(site.latitude);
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
    return civil::ZoneClock::northAmerican(site.zoneNumber, site.dstInSummer, site.longitude);
}

}  // namespace site
