// `cometeph report`: the dialogue's report without questions, as text, CSV or JSON.
#include <CLI/CLI.hpp>

#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "cli/site_options.hpp"

namespace cli {

namespace {

struct ReportOptions {
    std::string elements;      // --elements FILE
    std::string comet;         // --comet: which comet of a catalogue file
    std::string magnitude;     // --magnitude H,K
    std::string from;          // --from YYYY-MM-DD
    std::string days = "1";    // --days N
    std::string equinox = "2000";
    std::string output = "-";  // --output FILE, or - for standard output
    std::string format = "text";
    SiteOptions site;
};

}  // namespace

Command addReportCommand(CLI::App& app) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* command = app.add_subcommand("report", "Write the day-by-day report of one comet for one site");
    command->add_option("--elements", options->elements,
                        "Element file: the program's own ten-line file, or the Minor Planet Center's "
                        "one-line format (CometEls.txt)")
        ->type_name("FILE")
        ->required();
    command->add_option("--comet", options->comet,
                        "Which comet of a file of many: designation (C/2023 A3, 2P, 73P-BT) or part of the name")
        ->type_name("TEXT");
    command->add_option("--magnitude", options->magnitude,
                        "Absolute magnitude H and slope k of m = H + 5 log10(delta) + 2.5 k log10(r), "
                        "overriding the file's (CSV and JSON only)")
        ->type_name("H,K");
    command->add_option("--from", options->from, "First day, a local calendar date")
        ->type_name("YYYY-MM-DD")
        ->required();
    command->add_option("--days", options->days, "Number of days, 1 to 100000 (default: 1)")->type_name("N");
    command->add_option("--equinox", options->equinox,
                        "Equinox of the output coordinates, a year (default: 2000)")
        ->type_name("YEAR");
    command->add_option("--output", options->output,
                        "Report file, replaced only once the report is complete; - for standard output "
                        "(default: -)")
        ->type_name("FILE");
    command->add_option("--format", options->format, "text (the dialogue's report file), csv or json (default: text)")
        ->type_name("text|csv|json");
    addSiteOptions(*command, options->site);
    command->footer(
        "Examples:\n"
        "  cometeph report --elements examples/neowise.txt --from 2020-07-10 --days 14\n"
        "  cometeph report --elements CometEls.txt --comet \"C/2023 A3\" --from 2024-10-01 --days 30 \\\n"
        "      --lat 45.5 --lon -73.57 --tz America/Toronto --format csv --output a3.csv");

    CommandRun run = [options] {
        const ReportOptions& o = *options;
        const auto from = isoDateOf(o.from);
        if (auto r = refusalOf(from)) return usageError("--from", r->reason);
        const auto days = wholeNumberIn(o.days, 1, 100000);
        if (auto r = refusalOf(days)) return usageError("--days", r->reason);
        const auto equinox = numberIn(o.equinox, -9999, 9999);
        if (auto r = refusalOf(equinox)) return usageError("--equinox", r->reason);
        const auto format = oneOf(o.format, {"text", "csv", "json"});
        if (auto r = refusalOf(format)) return usageError("--format", r->reason);
        const auto site = siteChoiceOf(o.site);
        if (auto r = std::get_if<SiteRefusal>(&site)) return usageError(r->option, r->reason);
        return runFailure("the report command is not built yet");
    };
    return {command, run};
}

}  // namespace cli
