// What the fetch module (cometeph-fetch.so, the fetching with libcurl) gives
// the program: the functions of download.hpp, which the program's own
// definitions of them hand on to the module, opened on the first use.  Both
// sides are built from this one header.
#pragma once

#include "fetch/download.hpp"

#include <optional>
#include <string>

namespace fetch {

struct Fetching {
    bool (*isFetchableUrl)(std::string_view url);
    std::string (*shownUrl)(std::string_view url);
    DownloadResult (*download)(const DownloadRequest& request);
    std::optional<std::int64_t> (*httpDateSeconds)(const std::string& text);
};

inline constexpr const char* FETCH_MODULE = "cometeph-fetch.so";
// extern "C" const Fetching* cometeph_fetching();
inline constexpr const char* FETCH_MODULE_ENTRY = "cometeph_fetching";

// Why nothing can be fetched in this run (the module cannot be opened), or
// nothing.  One line.
std::optional<std::string> fetchingProblem();

}  // namespace fetch
