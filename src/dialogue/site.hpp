// The site step of the dialogue: the stored site shown and kept, or a site
// entered and stored in the site file.
#pragma once

#include <string>

#include "site/observer_site.hpp"

namespace dialogue {

// "Atlantic" ... "Hawaii" for zone numbers 0 to 6 (exact equality), else "Other".
std::string zoneNameOf(float zoneNumber);

// The zone guessed from the longitude: the nearest 15-degree meridian,
// as a zone number (may lie outside 0 to 6).
float guessedZoneNumber(float longitudeWestDeg);

// The stored site on the screen; it comes back with its display parts.
site::ObserverSite showSite(const site::ObserverSite& stored);

// The entry dialogue and the writing of the site file.  The questions never
// ask the elevation: the new site keeps the one given (the stored site's).
site::ObserverSite enterSite(float keptElevationM = 0);

// The whole site step: read, show and offer to modify, or enter.
site::ObserverSite runSiteStep();

}  // namespace dialogue
