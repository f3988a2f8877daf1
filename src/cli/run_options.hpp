// The options of every command that computes one comet's days for one site:
// which comet, the first day, the day count, the output equinox and the site.
#pragma once

#include <optional>
#include <string>

#include "cli/element_options.hpp"
#include "cli/method_options.hpp"
#include "cli/option_values.hpp"
#include "cli/site_options.hpp"
#include "report/run_request.hpp"

namespace CLI {
class App;
}

namespace cli {

// The options as typed.
struct RunOptions {
    ElementOptions elements;
    std::string from;        // --from YYYY-MM-DD; empty: today on the site's clock
    std::string days = "1";  // --days N
    std::string equinox = "2000";
    SiteOptions site;
    MethodOptions method;
};

// Adds --from, --days and --equinox.  The elements' and the
// site's options are added by addElementOptions and addSiteOptions, so
// that each command lists its options in its own order.
void addDayOptions(CLI::App& command, RunOptions& options);

// The first day (when given), the day count, the equinox and the method's
// names, checked into `request`.
std::optional<OptionFailure> checkDays(const RunOptions& options, report::RunRequest& request);

// The site and the elements, read into `request`: the files last, so that a
// usage error is told before any file is opened.  Without --from the first
// day is today on the site's clock.  The orbit's default follows the
// elements read.
std::optional<OptionFailure> readSiteAndElements(const RunOptions& options, report::RunRequest& request);

}  // namespace cli
