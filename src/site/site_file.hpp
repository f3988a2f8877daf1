// The site file "NOCTAVIR.DAT": one record of five items, the only setting
// the program keeps.
#pragma once

#include <optional>

#include "console/outcome.hpp"
#include "site/observer_site.hpp"

namespace site {

inline constexpr const char* SITE_FILE_NAME = "NOCTAVIR.DAT";
// The new record is written here first and then renamed over the site file,
// so the stored site survives a run broken off halfway.
inline constexpr const char* SITE_FILE_TEMP_NAME = "NOCTAVIR.DAT.new";

// The five items of the site file (no display parts).  Empty when the file is
// missing or unreadable (fewer than five items, text where a number belongs).
[[nodiscard]] std::optional<ObserverSite> readSiteFile();

// Before the first question of a new site: a site file that cannot be
// replaced (a read-only file, a folder where nothing can be created) stops
// the run now, not after the user has typed the whole site.  The new record
// goes to a file of its own; a run broken off removes it and the old file
// stays.
[[nodiscard]] console::Status beginSiteFile();

// The record into the file begun above, then renamed over the site file.
[[nodiscard]] console::Status writeSiteFile(const ObserverSite& site);

}  // namespace site
