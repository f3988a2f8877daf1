// The catalogue that `cometeph update` keeps in the user's cache, what it
// remembers of each fetch, and the catalogue every other command reads
// when none is named.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "cli/option_values.hpp"
#include "fetch/download.hpp"

namespace cli {

// The Minor Planet Center's file of one-line comet elements.
inline constexpr const char* DEFAULT_CATALOGUE_URL = "https://www.minorplanetcenter.net/iau/MPCORB/CometEls.txt";

// Elements this old (since they were last fetched or found unchanged) are
// worth refreshing: the Center updates them as observations come in.
inline constexpr std::int64_t STALE_AFTER_SECONDS = 7 * 86400;

// What is kept beside the cached file after each fetch: the address it
// came from, the server's validators for asking whether it changed, and
// when it was last known to be current.
struct FetchRecord {
    std::string url;
    fetch::Validators validators;
    std::optional<std::int64_t> checkedAt;  // seconds since 1970, UT
};

// CometEls.txt -> CometEls.txt.fetched
std::string fetchRecordPath(const std::string& cataloguePath);

// The record beside the catalogue; an empty one when there is none or it
// cannot be read.
FetchRecord readFetchRecord(const std::string& cataloguePath);

// The record's text, as readFetchRecord reads it back.
std::string fetchRecordText(const FetchRecord& record);

// When the cached copy was last known to be current: the record's time,
// else the file's own modification time.
std::optional<std::int64_t> lastCheckedAt(const std::string& cataloguePath);

// "2026-01-03 18:02 UT".
std::string utTimeText(std::int64_t seconds);

// The file a command reads its comets from: the one given, else the
// cached catalogue, with a line on standard error when that copy is more
// than a week old.  With no catalogue cached, a usage error of `option`
// that says to run `cometeph update` or to give `fileArgument`
// ("--elements FILE").
std::variant<std::string, OptionFailure> elementFileOrCached(const std::string& given, const std::string& option,
                                                             const std::string& fileArgument);

}  // namespace cli
