#include "cli/catalogue_cache.hpp"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli/user_files.hpp"

namespace cli {

namespace {

// Four lines of at most a few hundred characters.
constexpr std::size_t MAX_RECORD_SIZE = 4096;

std::optional<std::int64_t> wholeSeconds(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string fetchRecordPath(const std::string& cataloguePath) { return cataloguePath + ".fetched"; }

FetchRecord readFetchRecord(const std::string& cataloguePath) {
    FetchRecord record;
    // A few short lines: whatever else is there is not read at all.
    std::ifstream in(fetchRecordPath(cataloguePath), std::ios::binary);
    std::string text(MAX_RECORD_SIZE, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string key = line.substr(0, blank);
        const std::string value = line.substr(blank + 1);
        if (key == "url") record.url = value;
        else if (key == "last-modified") record.validators.lastModified = value;
        else if (key == "etag") record.validators.etag = value;
        else if (key == "checked") record.checkedAt = wholeSeconds(value);
    }
    return record;
}

std::string fetchRecordText(const FetchRecord& record) {
    std::string text = "url " + record.url + "\n";
    if (!record.validators.lastModified.empty()) text += "last-modified " + record.validators.lastModified + "\n";
    if (!record.validators.etag.empty()) text += "etag " + record.validators.etag + "\n";
    if (record.checkedAt) text += "checked " + std::to_string(*record.checkedAt) + "\n";
    return text;
}

std::optional<std::int64_t> lastCheckedAt(const std::string& cataloguePath) {
    if (const auto checked = readFetchRecord(cataloguePath).checkedAt) return checked;
    struct stat info {};
    if (::stat(cataloguePath.c_str(), &info) != 0) return std::nullopt;
    return std::int64_t(info.st_mtime);
}

std::string utTimeText(std::int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    if (gmtime_r(&t, &parts) == nullptr) return "an unknown date";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UT", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min);
    return text;
}

std::variant<std::string, OptionFailure> elementFileOrCached(const std::string& given, const std::string& option,
                                                             const std::string& fileArgument) {
    if (!given.empty()) return given;
    const auto cached = cachedCataloguePath();
    struct stat info {};
    if (!cached || ::stat(cached->c_str(), &info) != 0)
        return OptionFailure{option, "no comet catalogue yet: run 'cometeph update' to fetch the Minor Planet "
                                     "Center's, or give " + fileArgument};
    if (const auto checked = lastCheckedAt(*cached)) {
        const std::int64_t age = std::int64_t(std::time(nullptr)) - *checked;
        if (age > STALE_AFTER_SECONDS) {
            printProblem("the comet elements in " + homeShortened(*cached) + " are " + std::to_string(age / 86400) +
                         " days old; run 'cometeph update' to refresh them");
        }
    }
    return *cached;
}

}  // namespace cli
