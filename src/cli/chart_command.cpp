// `cometeph chart`: the comet's nights drawn on one page, as SVG, PNG or PDF.
#include <CLI/CLI.hpp>

#include "chart/chart_file.hpp"
#include "chart/run_chart.hpp"
#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "cli/site_options.hpp"

namespace cli {

namespace {

struct ChartOptions {
    std::string elements;   // --elements FILE
    std::string comet;      // --comet: which comet of a catalogue file
    std::string magnitude;  // --magnitude H,K
    std::string from;       // --from YYYY-MM-DD
    std::string days = "1";
    std::string equinox = "2000";
    std::string output;     // --output FILE: .svg, .png or .pdf
    SiteOptions site;
};

}  // namespace

Command addChartCommand(CLI::App& app) {
    auto options = std::make_shared<ChartOptions>();
    CLI::App* command = app.add_subcommand(
        "chart", "Draw one comet's nights for one site on an A4 page: altitude at the four twilights with the "
                 "Moon's nights, magnitude and elongation, and the track on the sky");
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
                        "overriding the file's (default: the file's; without them no magnitude is drawn)")
        ->type_name("H,K");
    command->add_option("--from", options->from, "First night, a local calendar date")
        ->type_name("YYYY-MM-DD")
        ->required();
    command->add_option("--days", options->days, "Number of nights, 1 to 100000 (default: 1)")->type_name("N");
    command->add_option("--equinox", options->equinox,
                        "Equinox of the sky track's right ascension and declination, a year (default: 2000)")
        ->type_name("YEAR");
    command->add_option("--output", options->output,
                        "Chart file; its extension gives the format: .svg, .png (about 108 pixels per inch) "
                        "or .pdf.  Replaced only once the chart is complete")
        ->type_name("FILE")
        ->required();
    addSiteOptions(*command, options->site);
    command->footer(
        "Times, altitudes and the track are the report's own for the same options (cometeph report).\n"
        "Examples:\n"
        "  cometeph chart --elements examples/neowise.txt --from 2020-07-01 --days 31 \\\n"
        "      --lat 45.5 --lon -73.57 --tz America/Toronto --output neowise.png\n"
        "  cometeph chart --elements CometEls.txt --comet \"C/2023 A3\" --from 2024-09-15 --days 60 \\\n"
        "      --site NOCTAVIR.DAT --equinox 1950 --output a3.pdf");

    CommandRun run = [options] {
        const ChartOptions& o = *options;
        // The format first: nothing is computed for a chart that cannot be written.
        if (!chart::chartFormatFor(o.output))
            return usageError("--output", "the file name must end in .svg, .png or .pdf");
        const auto from = isoDateOf(o.from);
        if (auto r = refusalOf(from)) return usageError("--from", r->reason);
        const auto days = wholeNumberIn(o.days, 1, 100000);
        if (auto r = refusalOf(days)) return usageError("--days", r->reason);
        const auto equinox = numberIn(o.equinox, -9999, 9999);
        if (auto r = refusalOf(equinox)) return usageError("--equinox", r->reason);
        const auto site = siteChoiceOf(o.site);
        if (auto r = std::get_if<SiteRefusal>(&site)) return usageError(r->option, r->reason);
        return runFailure("the chart command is not built yet");
    };
    return {command, run};
}

}  // namespace cli
