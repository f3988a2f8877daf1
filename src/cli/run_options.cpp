#include "cli/run_options.hpp"

#include <CLI/CLI.hpp>

namespace cli {

void addDayOptions(CLI::App& command, RunOptions& options) {
    command.add_option("--from", options.from, "First day, a local calendar date")
        ->type_name("YYYY-MM-DD")
        ->required();
    command.add_option("--days", options.days, "Number of days, 1 to 100000 (default: 1)")->type_name("N");
    command.add_option("--equinox", options.equinox, "Equinox of the output coordinates, a year (default: 2000)")
        ->type_name("YEAR");
}

std::optional<OptionFailure> checkDays(const RunOptions& o, report::RunRequest& request) {
    const auto from = isoDateOf(o.from);
    if (auto r = refusalOf(from)) return OptionFailure{"--from", r->reason};
    const IsoDate first = std::get<IsoDate>(from);
    request.firstDay = {.year = float(first.year), .month = float(first.month), .day = float(first.day)};
    const auto days = wholeNumberIn(o.days, 1, 100000);
    if (auto r = refusalOf(days)) return OptionFailure{"--days", r->reason};
    request.dayCount = float(std::get<long long>(days));
    const auto equinox = numberIn(o.equinox, -9999, 9999);
    if (auto r = refusalOf(equinox)) return OptionFailure{"--equinox", r->reason};
    request.outputEquinox = float(std::get<double>(equinox));
    return std::nullopt;
}

std::optional<OptionFailure> readSiteAndElements(const RunOptions& o, report::RunRequest& request) {
    auto site = commandSiteOf(o.site);
    if (auto* failed = std::get_if<OptionFailure>(&site)) return *failed;
    request.site = std::get<CommandSite>(site).site;
    auto elements = cometElementsOf(o.elements);
    if (auto* failed = std::get_if<OptionFailure>(&elements)) return *failed;
    request.elements = std::get<orbit::CometElements>(elements);
    return std::nullopt;
}

}  // namespace cli
