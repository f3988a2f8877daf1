// Where the commands keep the user's own files, as the desktop expects:
// the fetched catalogue in the cache folder, the commands' site in the
// configuration folder, each in a cometeph/ folder of its own.
#pragma once

#include <optional>
#include <string>

namespace cli {

// $XDG_CACHE_HOME/cometeph/CometEls.txt, else ~/.cache/cometeph/CometEls.txt.
// Empty when there is no home folder to put it in.  A relative or empty
// $XDG_CACHE_HOME is not used, as the desktop's rules say.
std::optional<std::string> cachedCataloguePath();

// $XDG_CONFIG_HOME/cometeph/NOCTAVIR.DAT, else ~/.config/cometeph/NOCTAVIR.DAT.
std::optional<std::string> configSitePath();

// What the commands say when there is no home folder.
inline constexpr const char* NO_HOME_REASON = "no home folder: HOME is not set";

// The path shown with ~ for the home folder: "~/.cache/cometeph/CometEls.txt".
std::string homeShortened(const std::string& path);

// Creates the folder holding `path` and its parents that are missing, each
// readable by its owner only, as the desktop's rules ask; the reason when
// it cannot be made.
std::optional<std::string> makeFolderFor(const std::string& path);

}  // namespace cli
