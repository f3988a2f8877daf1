#include "fetch/download.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace fetch {

namespace {

// A header value kept for sending back: printable ASCII only, so that
// nothing a server says can add a line to the next request.
constexpr std::size_t MAX_VALIDATOR_LENGTH = 256;

std::string keptValue(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                              value.back() == '\n'))
        value.remove_suffix(1);
    if (value.size() > MAX_VALIDATOR_LENGTH) return {};
    for (char c : value)
        if (c < 0x20 || c > 0x7e) return {};
    return std::string(value);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[k]) != lower(prefix[k])) return false;
    }
    return true;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlHandle {
    CURLU* handle = curl_url();
    ~UrlHandle() { curl_url_cleanup(handle); }
};

// The scheme, lower case, of a URL with a host; empty when it has none.
std::string schemeOf(std::string_view url, UrlHandle& parsed) {
    const std::string text(url);
    if (parsed.handle == nullptr ||
        curl_url_set(parsed.handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return {};
    char* scheme = nullptr;
    char* host = nullptr;
    std::string result;
    if (curl_url_get(parsed.handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed.handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr && *host != '\0')
        result = scheme;
    curl_free(scheme);
    curl_free(host);
    return result;
}

// What one transfer gathers.
struct Transfer {
    const DownloadRequest* request = nullptr;
    std::string body;
    bool tooLarge = false;
    std::string statusLine;  // of the last answer: "HTTP/1.1 404 Not Found"
    Validators validators;   // of the last answer
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.request->limits.maxBytes) {
        t.tooLarge = true;
        return 0;  // ends the transfer
    }
    t.body.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (startsWithNoCase(line, "HTTP/")) {
        // A new answer (after a redirect): only its own headers count.
        t.statusLine = keptValue(line);
        t.validators = {};
    } else if (startsWithNoCase(line, "last-modified:")) {
        t.validators.lastModified = keptValue(line.substr(14));
    } else if (startsWithNoCase(line, "etag:")) {
        t.validators.etag = keptValue(line.substr(5));
    }
    return size * count;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.request->onProgress)
        t.request->onProgress({std::uint64_t(std::max<curl_off_t>(now, 0)), std::uint64_t(std::max<curl_off_t>(total, 0))});
    return 0;
}

std::string withDetail(std::string reason, const char* detail) {
    if (detail != nullptr && *detail != '\0') {
        std::string text = keptValue(detail);
        if (!text.empty()) reason += " (" + text + ")";
    }
    return reason;
}

std::string failureReason(CURLcode code, const Transfer& t, const char* detail, CURL* curl) {
    const Limits& limits = t.request->limits;
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                return "the file is larger than the limit of " + std::to_string(limits.maxBytes) + " bytes";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            return "no data for " + std::to_string(limits.stallSeconds) + " s";
        case CURLE_PARTIAL_FILE: {
            curl_off_t expected = -1;
            curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            std::string reason = "the transfer ended before the whole file came";
            if (expected > 0)
                reason += " (" + std::to_string(t.body.size()) + " of " + std::to_string(expected) + " bytes)";
            return reason;
        }
        case CURLE_COULDNT_RESOLVE_HOST:
            return withDetail("the host name cannot be resolved", detail);
        case CURLE_COULDNT_CONNECT:
            return withDetail("cannot connect", detail);
        case CURLE_PEER_FAILED_VERIFICATION:
            return withDetail("the server's certificate cannot be trusted", detail);
        case CURLE_SSL_CONNECT_ERROR:
            return withDetail("the secure connection failed", detail);
        case CURLE_TOO_MANY_REDIRECTS:
            return "more than " + std::to_string(limits.maxRedirects) + " redirects";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return withDetail("redirected to an address that is not http or https", detail);
        default:
            break;
    }
    return withDetail(curl_easy_strerror(code), detail);
}

struct EasyHandle {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
};

}  // namespace

bool isFetchableUrl(std::string_view url) {
    initialiseOnce();
    UrlHandle parsed;
    const std::string scheme = schemeOf(url, parsed);
    return scheme == "http" || scheme == "https";
}

std::string shownUrl(std::string_view url) {
    initialiseOnce();
    UrlHandle parsed;
    if (schemeOf(url, parsed).empty()) return std::string(url);
    curl_url_set(parsed.handle, CURLUPART_PASSWORD, nullptr, 0);
    char* text = nullptr;
    std::string shown(url);
    if (curl_url_get(parsed.handle, CURLUPART_URL, &text, 0) == CURLUE_OK && text != nullptr) shown = text;
    curl_free(text);
    return shown;
}

std::optional<std::int64_t> httpDateSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const time_t seconds = curl_getdate(text.c_str(), nullptr);
    if (seconds == time_t(-1)) return std::nullopt;
    return std::int64_t(seconds);
}

DownloadResult download(const DownloadRequest& request) {
    if (!isFetchableUrl(request.url)) return DownloadFailure{"only http and https addresses are fetched"};
    EasyHandle easy;
    CURL* curl = easy.handle;
    if (curl == nullptr) return DownloadFailure{"the transfer cannot be set up"};
    Transfer t;
    t.request = &request;
    char detail[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, request.limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // No signals: name look-ups time out without SIGALRM.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.limits.maxBytes));
    // The catalogue is plain text and shrinks well: take it compressed when offered.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!request.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const std::string lastModified = keptValue(request.ifChangedSince.lastModified);
    const std::string etag = keptValue(request.ifChangedSince.etag);
    if (!lastModified.empty())
        easy.headers = curl_slist_append(easy.headers, ("If-Modified-Since: " + lastModified).c_str());
    if (!etag.empty()) easy.headers = curl_slist_append(easy.headers, ("If-None-Match: " + etag).c_str());
    if (easy.headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers);

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) return DownloadFailure{failureReason(code, t, detail, curl)};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 304) return NotModified{t.validators};
    if (status != 200) {
        // "HTTP/1.1 404 Not Found" -> "404 Not Found".
        const std::size_t blank = t.statusLine.find(' ');
        const std::string said = blank == std::string::npos ? std::to_string(status) : t.statusLine.substr(blank + 1);
        return DownloadFailure{"the server answered " + said};
    }
    return Downloaded{std::move(t.body), t.validators};
}

}  // namespace fetch
