// The site file "NOCTAVIR.DAT": one record of five items, the only setting
// the program keeps.
#pragma once

#include <optional>

#include "console/outcome.hpp"
#include "site/observer_site.hpp"

namespace site {

inline constexpr const char* SITE_FILE_NAME = "NOCTAVIR.DAT";

// The five items of the site file (no display parts).  Empty when the file is
// missing or unreadable (fewer than five items, text where a number belongs).
[[nodiscard]] std::optional<ObserverSite> readSiteFile();

// Before the first question of a new site: a site file that cannot be
// replaced (a read-only file, a directory of that name, a folder where
// nothing can be created) stops the run now, not after the user has typed
// the whole site.  The new record goes to a private file of its own that
// takes the site file's name once complete; a run broken off removes it and
// the old file stays.
[[nodiscard]] console::Status beginSiteFile();

// The record into the file begun above, which then takes the site file's name.
[[nodiscard]] console::Status writeSiteFile(const ObserverSite& site);

}  // namespace site
