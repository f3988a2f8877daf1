// The site file "NOCTAVIR.DAT": one record of five items, the only setting
// the program keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/file_output.hpp"
#include "site/observer_site.hpp"

namespace site {

inline constexpr const char* SITE_FILE_NAME = "NOCTAVIR.DAT";

// The site file read: five items (no display parts), a sixth, the name of
// a time zone, when it is there and not empty, and a seventh, the elevation
// in metres, when it is there.
struct StoredSite {
    std::optional<ObserverSite> site;
    // Why a file that is there gives no site ("it holds 3 of its 5 items",
    // an unknown zone); empty when there is no file at all.  The values
    // themselves are not checked here.
    std::string problem;
};
[[nodiscard]] StoredSite readSiteFile();

// The site file's text: the site, or why it gives none.
std::variant<ObserverSite, std::string> parseSiteFile(std::string_view text);
// The record of a site, as the file holds it, its line end included.
std::string siteFileText(const ObserverSite& site);

// The same from a site file of any name.
[[nodiscard]] StoredSite readSiteFileAt(const std::string& path);

// Before the first question of a new site: a site file that cannot be
// replaced (a read-only file, a directory of that name, a folder where
// nothing can be created) stops the run now, not after the user has typed
// the whole site.  The new record goes to a private file of its own that
// takes the site file's name once complete; a run broken off removes it and
// the old file stays.
[[nodiscard]] console::Result<console::OutputPtr> beginSiteFile();
// The same for a site file of any name (the one `cometeph site` keeps).
[[nodiscard]] console::Result<console::OutputPtr> beginSiteFileAt(const std::string& path);

// The record into the file begun above, which then takes the site file's name.
[[nodiscard]] console::Status writeSiteFile(console::Output& file, const ObserverSite& site);

}  // namespace site
