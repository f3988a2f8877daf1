#include "cli/run_options.hpp"

#include <CLI/CLI.hpp>

#include "cli/epoch_note.hpp"
#include "report/report_setup.hpp"

#include "console/equinox_text.hpp"

namespace cli {

namespace {

civil::Date firstDayOf(const IsoDate& date) {
    return {.year = float(date.year), .month = float(date.month), .day = float(date.day)};
}

}  // namespace

void addDayOptions(CLI::App& command, RunOptions& options) {
    command.add_option("--from", options.from,
                       "First day, a local calendar date, or today or tomorrow on the site's clock "
                       "(default: today)")
        ->type_name("YYYY-MM-DD");
    command.add_option("--days", options.days, "Number of days, 1 to 1000000 (default: 1)")->type_name("N");
    command.add_option("--equinox", options.equinox, "Equinox of the output coordinates, a year from 1000 to 3000, also as J2000 or B1950 (default: 2000)")
        ->type_name("YEAR");
}

std::optional<OptionFailure> checkDays(const RunOptions& o, report::RunRequest& request) {
    if (!o.from.empty()) {
        const auto from = dateOptionOf(o.from);
        if (auto r = refusalOf(from)) return OptionFailure{"--from", r->reason};
        if (const auto& date = std::get<DateOption>(from).date) request.firstDay = firstDayOf(*date);
    }
    const auto days = wholeNumberIn(o.days, 1, report::MAX_DAY_COUNT);
    if (auto r = refusalOf(days)) return OptionFailure{"--days", r->reason};
    request.dayCount = float(std::get<long long>(days));
    const console::EquinoxText equinox = console::equinoxOfText(o.equinox);
    if (!equinox.year) return OptionFailure{"--equinox", equinox.problem + ", got " + shownValue(o.equinox)};
    request.outputEquinox = *equinox.year;
    const auto method = methodChoiceOf(o.method);
    if (const auto* failed = std::get_if<OptionFailure>(&method)) return *failed;
    request.method = std::get<MethodChoice>(method).method;
    return std::nullopt;
}

std::optional<OptionFailure> readSiteAndElements(const RunOptions& o, report::RunRequest& request) {
    auto site = commandSiteOf(o.site);
    if (auto* failed = std::get_if<OptionFailure>(&site)) return *failed;
    request.site = std::get<CommandSite>(site).site;
    // Today or tomorrow on the site's clock, given or by default.
    const auto from = o.from.empty() ? Checked<DateOption>(DateOption{}) : dateOptionOf(o.from);
    if (const auto* option = std::get_if<DateOption>(&from); option && !option->date) {
        const auto date = std::get<CommandSite>(site).dateOf(*option);
        if (!date) return OptionFailure{"--from", "today's date on the site's clock cannot be found", 1};
        request.firstDay = firstDayOf(*date);
    }
    auto elements = cometElementsOf(o.elements);
    if (auto* failed = std::get_if<OptionFailure>(&elements)) return *failed;
    request.elements = std::get<orbit::CometElements>(elements);
    if (request.method == report::Method::Precise) {
        const MethodChoice choice = std::get<MethodChoice>(methodChoiceOf(o.method));
        const auto orbit = orbitFor(choice, request.elements);
        if (const auto* failed = std::get_if<OptionFailure>(&orbit)) return *failed;
        request.orbit = std::get<report::OrbitModel>(orbit);
        // Not asked for, a path that cannot be integrated (an epoch beyond
        // the planets' theory) leaves the two-body orbit, which the header
        // and the data then name.
        if (!choice.orbit && request.orbit == report::OrbitModel::Perturbed &&
            !report::preciseOrbitOf(request.elements, request.orbit))
            request.orbit = report::OrbitModel::TwoBody;
    }
    // The perturbed orbit starts from the epoch and follows the planets.
    if (request.method == report::Method::Classic || request.orbit == report::OrbitModel::TwoBody) {
        // What follows the pull, when this build has it.
        const bool precise = std::holds_alternative<MethodChoice>(methodChoiceOf(MethodOptions{"precise", ""}));
        const std::string remedy = request.method == report::Method::Classic
                                       ? (precise ? "--method precise" : "")
                                       : (request.elements.osculationEpoch ? "--orbit perturbed" : "");
        if (const auto line = farFromEpochLine(request.elements, request.firstDay, request.dayCount, remedy))
            printProblem(*line);
    }
    return std::nullopt;
}

}  // namespace cli
