// `cometeph chart`: the comet's nights drawn on one page, as SVG, PNG or PDF.
#include <CLI/CLI.hpp>

#include "chart/chart_file.hpp"
#include "chart/run_chart.hpp"
#include "cli/commands.hpp"
#include "cli/run_options.hpp"
#include "console/names.hpp"
#include "console/screen.hpp"
#include "report/report_setup.hpp"

namespace cli {

namespace {

struct ChartOptions {
    RunOptions run;
    std::string output;  // --output FILE: .svg, .png or .pdf
};

int runChart(const ChartOptions& o) {
    // The format first: nothing is read or computed for a chart that cannot be written.
    if (!chart::chartFormatFor(o.output))
        return usageError("--output", "the file name must end in .svg, .png or .pdf, got " + shownPath(o.output));
    report::RunRequest request;
    if (auto failed = checkDays(o.run, request)) return reportFailure(*failed);
    if (auto failed = readSiteAndElements(o.run, request)) return reportFailure(*failed);
    // A chart's text is UTF-8: a Latin-1 name is drawn with replacement characters.
    request.elements.cometName = console::utf8Text(request.elements.cometName);
    request.site.locationName = console::utf8Text(request.site.locationName);
    // A chart in the fallback face would be drawn with boxes: none at all.
    if (const auto problem = chart::chartFontProblem()) return runFailure(*problem);
    std::optional<precise::DaySetup> precise;
    if (request.method == report::Method::Precise) {
        auto setup = report::preciseSetupOf(request);
        if (!setup) return runFailure(setup.stop().message);
        precise = std::move(*setup);
    }
    // A signal ends the run as it ends a report, the chart's temporary file
    // removed; a file size limit is a failed write.
    console::catchEndingSignalsQuietly();
    chart::ChartData data = precise ? chart::chartDataOf(std::move(*precise), request.site.locationName)
                                    : chart::chartDataOf(report::dailySetupOf(request), request.site.locationName);
    data.planeCrossings = report::planeCrossingsInDateOrder(request.elements);
    if (const console::Status written = chart::writeChart(data, o.output); !written) {
        if (written.stop().status == 2) return usageError("--output", written.stop().message);
        return runFailure(written.stop().message);
    }
    return 0;
}

}  // namespace

Command addChartCommand(CLI::App& app) {
    auto options = std::make_shared<ChartOptions>();
    CLI::App* command = app.add_subcommand(
        "chart", "Draw one comet's nights for one site on an A4 page: the altitude at the four twilights with "
                 "the Moon's nights, the magnitude and elongation, and the track on the sky");
    addElementOptions(*command, options->run.elements);
    addDayOptions(*command, options->run);
    command->add_option("--output", options->output,
                        "Chart file; its extension gives the format: .svg, .png (about 108 pixels per inch) "
                        "or .pdf.  Replaced only once the chart is complete")
        ->type_name("FILE")
        ->required();
    addSiteOptions(*command, options->run.site);
    addMethodOptions(*command, options->run.method);
    command->footer(
        "One column per day of the report, its morning then its evening; the altitudes, the track and the\n"
        "Moon's phase are the report's own for the same options (cometeph report).  Without H and k\n"
        "(from the file or --magnitude) the brightness panel says so and draws no curve.\n"
        "Examples:\n"
        "  cometeph chart --elements examples/neowise.txt --from 2020-07-01 --days 31 \\\n"
        "      --lat 45.5 --lon -73.57 --tz America/Toronto --output neowise.png\n"
        "  cometeph chart --elements CometEls.txt --comet \"C/2023 A3\" --from 2024-09-15 --days 60 \\\n"
        "      --site NOCTAVIR.DAT --equinox 1950 --output a3.pdf");
    return {command, [options] { return runChart(*options); }};
}

}  // namespace cli
