// The observing site and the site file "NOCTAVIR.DAT".
#pragma once

#include <string>

#include "dialogue/run_state.hpp"

namespace dialogue {

inline constexpr const char* SITE_FILE_NAME = "NOCTAVIR.DAT";

// "Atlantic" ... "Hawaii" for zone numbers 0 to 6 (exact equality), else "Other".
std::string zoneNameOf(float zoneNumber);

// Degrees, minutes and seconds of an angle for display, each floored; the
// degrees carry the sign of the angle.
struct DisplayParts {
    float degrees = 0;
    float minutes = 0;
    float seconds = 0;
};
DisplayParts displayPartsOf(float angleDeg);

// The three parts in the fields of the picture, without their signs: the
// hemisphere letter in front of them tells the side.
std::string partsPicture(const char* picture, const DisplayParts& parts);

// The zone guessed from the longitude: the nearest 15-degree meridian,
// as a zone number (may lie outside 0 to 6).
float guessedZoneNumber(float longitudeDeg);

// Reads the five items of the site file into state.site.  False when the
// file is missing or unreadable (fewer than five items, text where a number
// belongs); the flag has been cleared again by then.
bool readSite(RunState& state);

// The stored site, with its display parts computed from the degrees.
void showSite(RunState& state);

// The entry dialogue and the writing of the site file.
void enterSite(RunState& state);

// The whole site step: read, show and offer to modify, or enter.
void runSiteStep(RunState& state);

}  // namespace dialogue
