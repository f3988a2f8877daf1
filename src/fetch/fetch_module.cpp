// The fetch module, cometeph-fetch.so: download.cpp with libcurl, opened by
// the program only when it fetches.
#include "fetch/fetching.hpp"

namespace fetch {
namespace {

constexpr Fetching FETCHING{isFetchableUrl, shownUrl, download, httpDateSeconds};

}  // namespace
}  // namespace fetch

extern "C" __attribute__((visibility("default"))) const fetch::Fetching* cometeph_fetching() {
    return &fetch::FETCHING;
}
