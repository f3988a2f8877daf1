// The program's side of download.hpp: each call handed on to the fetch
// module, so that a run that fetches nothing never loads libcurl and the
// libraries it brings.  The module itself holds download.cpp.
#include "fetch/fetching.hpp"

#include "console/program_module.hpp"

namespace fetch {

namespace {

console::Result<const Fetching*> fetching() {
    return console::moduleTable<Fetching>(FETCH_MODULE, FETCH_MODULE_ENTRY, "cannot fetch");
}

}  // namespace

std::optional<std::string> fetchingProblem() {
    const auto f = fetching();
    if (!f) return f.stop().message;
    return std::nullopt;
}

// Without the module no address is fetchable and none is shown: the
// command asks fetchingProblem() first and says why.
bool isFetchableUrl(std::string_view url) {
    const auto f = fetching();
    return f && (*f)->isFetchableUrl(url);
}

std::string shownUrl(std::string_view url) {
    const auto f = fetching();
    return f ? (*f)->shownUrl(url) : std::string();
}

DownloadResult download(const DownloadRequest& request) {
    const auto f = fetching();
    if (!f) return DownloadFailure{f.stop().message};
    return (*f)->download(request);
}

std::optional<std::int64_t> httpDateSeconds(const std::string& text) {
    const auto f = fetching();
    return f ? (*f)->httpDateSeconds(text) : std::nullopt;
}

}  // namespace fetch
