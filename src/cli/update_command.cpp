// `cometeph update`: the Minor Planet Center's comet file fetched into the
// user's cache, only when it changed, and kept as it was on any failure.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>

#include "cli/catalogue_cache.hpp"
#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "cli/report_output.hpp"
#include "cli/user_files.hpp"
#include "console/file_output.hpp"
#include "console/names.hpp"
#include "elements/catalogue.hpp"
#include "fetch/download.hpp"
#include "fetch/fetching.hpp"

#ifndef COMETEPH_VERSION
#define COMETEPH_VERSION "unknown"
#endif

namespace cli {

namespace {

// A new file is taken only when nearly all of it is comet lines: a line or
// two the reader does not know may be new in the format, a page of HTML is
// not a catalogue.
constexpr double MIN_COMET_LINE_SHARE = 0.9;
constexpr double MAX_SIZE_MB = 10'000;
constexpr long long MAX_STALL_SECONDS = 3600;
// The progress line appears only for a download that takes a while.
constexpr double PROGRESS_AFTER_SECONDS = 1.0;
constexpr double PROGRESS_EVERY_SECONDS = 0.25;

struct UpdateOptions {
    std::string url = DEFAULT_CATALOGUE_URL;
    std::string maxSizeMb = "50";
    std::string stallSeconds = "60";
};

// One line on standard error, rewritten in place, while a slow download
// runs on a terminal; nothing in a pipe.
class ProgressLine {
public:
    // What is fetched may be named by an option: shown harmless.
    explicit ProgressLine(const std::string& what)
        : what_(console::printableText(what)), onTerminal_(::isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() { clear(); }

    void show(const fetch::Progress& p) {
        if (!onTerminal_) return;
        const double now = secondsSinceStart();
        if (now < PROGRESS_AFTER_SECONDS || now - lastShown_ < PROGRESS_EVERY_SECONDS) return;
        lastShown_ = now;
        std::string line = "\r\033[K" + what_ + ": " + sizeText(p.received);
        if (p.expected > 0)
            line += " of " + sizeText(p.expected) + " (" + std::to_string(100 * p.received / p.expected) + " %)";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        shown_ = true;
    }

    void clear() {
        if (!shown_) return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        shown_ = false;
    }

private:
    // "412 kB", "3.2 MB".
    static std::string sizeText(std::uint64_t bytes) {
        char text[32];
        if (bytes < 1'000'000)
            std::snprintf(text, sizeof text, "%llu kB", (unsigned long long)(bytes / 1000));
        else
            std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
        return text;
    }

    double secondsSinceStart() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    std::string what_;
    bool onTerminal_;
    bool shown_ = false;
    double lastShown_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "1 line", "12 lines".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why the body is not a catalogue to keep; empty when it is one.  `comets`
// is set to the number of comets it names.
std::string catalogueFault(const std::string& body, std::size_t& comets) {
    std::istringstream in(body);
    const elements::Catalogue catalogue = elements::readCatalogue(in);
    comets = catalogue.comets.size();
    const elements::CatalogueCounts& c = catalogue.counts;
    if (c.nonBlank == 0) return "the file is empty";
    if (comets == 0 || double(c.cometLines) < MIN_COMET_LINE_SHARE * double(c.nonBlank)) {
        const bool html = body.find("<html") != std::string::npos || body.find("<HTML") != std::string::npos ||
                          body.find("<!DOCTYPE") != std::string::npos || body.find("<!doctype") != std::string::npos;
        return std::string(html ? "a web page, " : "") + "not a comet catalogue: " +
               std::to_string(c.cometLines) + " of its " + counted(c.nonBlank, "line is a comet line", "lines are comet lines");
    }
    return {};
}

// The date of the server's copy: its Last-Modified, else when we last had it.
std::string copyDate(const fetch::Validators& validators, std::optional<std::int64_t> fallback) {
    if (const auto seconds = fetch::httpDateSeconds(validators.lastModified)) return utTimeText(*seconds);
    if (fallback) return utTimeText(*fallback);
    return "an unknown date";
}

// The record written beside the catalogue; a failure is told but leaves
// the new catalogue in place (the next update then fetches it whole).
void keepRecord(const std::string& cataloguePath, const FetchRecord& record) {
    if (writeWholeOutput(fetchRecordPath(cataloguePath), fetchRecordText(record)) != 0)
        printProblem("the next update fetches the whole file again");
}

int runUpdate(const UpdateOptions& o) {
    if (const auto problem = fetch::fetchingProblem()) return runFailure(*problem);
    if (!fetch::isFetchableUrl(o.url))
        return usageError("--url", "only http:// and https:// addresses are fetched, got " + shownValue(o.url, 300));
    const auto size = numberIn(o.maxSizeMb, 0.000001, MAX_SIZE_MB);
    if (auto r = refusalOf(size)) return usageError("--max-size", r->reason);
    const auto stall = wholeNumberIn(o.stallSeconds, 1, MAX_STALL_SECONDS);
    if (auto r = refusalOf(stall)) return usageError("--stall-seconds", r->reason);
    const auto cache = cachedCataloguePath();
    if (!cache) return runFailure(std::string("cannot keep the catalogue: ") + NO_HOME_REASON);
    if (const auto problem = makeFolderFor(*cache)) return runFailure(*problem);

    // The address is kept and shown without a password it may hold.
    const std::string address = fetch::shownUrl(o.url);
    const std::string shown = console::printableText(address);
    const bool cached = console::nameExists(*cache);
    const FetchRecord previous = cached ? readFetchRecord(*cache) : FetchRecord{};
    fetch::DownloadRequest request;
    request.url = o.url;
    // Validators belong to the address that gave them.
    if (previous.url == address) request.ifChangedSince = previous.validators;
    request.limits.maxBytes = std::uint64_t(std::get<double>(size) * 1e6);
    request.limits.stallSeconds = long(std::get<long long>(stall));
    request.userAgent = std::string("cometeph/") + COMETEPH_VERSION;
    ProgressLine progress("Fetching " + shown);
    request.onProgress = [&progress](const fetch::Progress& p) { progress.show(p); };

    const fetch::DownloadResult result = fetch::download(request);
    progress.clear();
    const std::int64_t now = std::int64_t(std::time(nullptr));
    if (const auto* failed = std::get_if<fetch::DownloadFailure>(&result))
        return runFailure(shown + ": " + failed->reason);

    if (const auto* same = std::get_if<fetch::NotModified>(&result)) {
        if (!cached || (request.ifChangedSince.lastModified.empty() && request.ifChangedSince.etag.empty()))
            return runFailure(shown + ": the server answered 304 Not Modified to a plain request");
        FetchRecord record = previous;
        if (!same->validators.lastModified.empty()) record.validators.lastModified = same->validators.lastModified;
        if (!same->validators.etag.empty()) record.validators.etag = same->validators.etag;
        const std::string since = copyDate(record.validators, previous.checkedAt);
        record.checkedAt = now;
        keepRecord(*cache, record);
        return writeWholeOutput("-", "The comet file at " + shown + " is unchanged since " + since + ": " +
                                         console::printableText(homeShortened(*cache)) + " kept as it is\n");
    }

    const auto& got = std::get<fetch::Downloaded>(result);
    std::size_t comets = 0;
    if (const std::string fault = catalogueFault(got.body, comets); !fault.empty())
        return runFailure(shown + ": " + fault + "; " + homeShortened(*cache) + " kept as it was");
    if (const int status = writeWholeOutput(*cache, got.body); status != 0) return status;
    keepRecord(*cache, FetchRecord{address, got.validators, now});
    return writeWholeOutput("-", std::to_string(comets) + " comets from " + shown + ", the file of " +
                                     copyDate(got.validators, now) + ", in " +
                                     console::printableText(homeShortened(*cache)) + "\n");
}

}  // namespace

Command addUpdateCommand(CLI::App& app) {
    auto options = std::make_shared<UpdateOptions>();
    CLI::App* command = app.add_subcommand(
        "update", "Fetch the Minor Planet Center's comet elements (CometEls.txt) into your cache, where report, "
                  "chart, tonight and elements read them");
    command->add_option("--url", options->url,
                        "Address of the comet file, http:// or https:// (default: the Minor Planet Center's, " +
                            std::string(DEFAULT_CATALOGUE_URL) + ")")
        ->type_name("URL");
    command->add_option("--max-size", options->maxSizeMb,
                        "Give up on a file larger than this many megabytes (default: 50)")
        ->type_name("MB");
    command->add_option("--stall-seconds", options->stallSeconds,
                        "Give up when no data comes for this many seconds, 1 to 3600 (default: 60)")
        ->type_name("S");
    command->footer(
        "The file is kept in $XDG_CACHE_HOME/cometeph/CometEls.txt (else ~/.cache/cometeph/CometEls.txt) and\n"
        "replaced only by a whole file that holds comets; the server is asked only for a copy newer than the\n"
        "one kept. On any failure the kept file stays as it was and the status is 1.\n"
        "Examples:\n"
        "  cometeph update\n"
        "  cometeph update --url https://mirror.example.org/CometEls.txt");
    return {command, [options] { return runUpdate(*options); }};
}

}  // namespace cli
