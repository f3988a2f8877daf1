// One file fetched over HTTP or HTTPS (libcurl), held in memory up to a
// size limit, optionally only when it changed since a previous fetch.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fetch {

// What the server said about the copy it sent, for asking next time
// whether it changed.  Empty strings are values the server did not give.
struct Validators {
    std::string lastModified;  // the Last-Modified header's text
    std::string etag;          // the ETag header's text, quotes included
};

struct Limits {
    std::uint64_t maxBytes = 50'000'000;  // of the body as it arrives (after any decoding)
    long stallSeconds = 60;               // without a byte received, connecting included
    long maxRedirects = 5;                // followed, each to http or https only
};

struct Progress {
    std::uint64_t received = 0;
    std::uint64_t expected = 0;  // 0: the server did not say
};

struct DownloadRequest {
    std::string url;
    Validators ifChangedSince;  // sent as If-Modified-Since and If-None-Match when set
    Limits limits;
    std::string userAgent;
    // Called now and then while the body arrives; may be empty.
    std::function<void(const Progress&)> onProgress;
};

struct Downloaded {
    std::string body;
    Validators validators;
};
// 304: the copy fetched before is still the server's.
struct NotModified {
    Validators validators;  // as the answer repeats them (may be empty)
};
struct DownloadFailure {
    std::string reason;  // one line: "the server answered 404 Not Found", "no data for 60 s", ...
};
using DownloadResult = std::variant<Downloaded, NotModified, DownloadFailure>;

// Whether the address is one this fetches: http:// or https:// with a host.
bool isFetchableUrl(std::string_view url);

// The address as it may be shown: without a password.
std::string shownUrl(std::string_view url);

// Certificates and host names are checked; only http and https are spoken,
// redirects included.
DownloadResult download(const DownloadRequest& request);

// A Last-Modified value ("Sat, 03 Jan 2026 18:02:11 GMT") as seconds since
// 1970; nothing when it is no HTTP date.
std::optional<std::int64_t> httpDateSeconds(const std::string& text);

}  // namespace fetch
