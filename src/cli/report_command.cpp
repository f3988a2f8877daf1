// `cometeph report`: the dialogue's report without questions, as text, CSV or JSON.
#include <CLI/CLI.hpp>

#include "cli/commands.hpp"
#include "cli/element_options.hpp"
#include "cli/option_values.hpp"
#include "cli/report_output.hpp"
#include "cli/site_options.hpp"
#include "report/data_sinks.hpp"
#include "report/write_report.hpp"

namespace cli {

namespace {

struct ReportOptions {
    ElementOptions elements;
    std::string from;          // --from YYYY-MM-DD
    std::string days = "1";    // --days N
    std::string equinox = "2000";
    std::string output = "-";  // --output FILE, or - for standard output
    std::string format = "text";
    SiteOptions site;
};

std::unique_ptr<report::ReportSink> sinkOf(const std::string& format, const report::RunRequest& request) {
    if (format == "csv") return report::csvSink(request, reportOutput());
    if (format == "json") return report::jsonSink(request, reportOutput());
    return report::reportFileSink(reportOutput());
}

// Every option checked, in the order of the usage line; the files are read
// last, so a usage error is told before any file is opened.
std::variant<report::RunRequest, OptionFailure> requestOf(const ReportOptions& o) {
    report::RunRequest request;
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
    const auto format = oneOf(o.format, {"text", "csv", "json"});
    if (auto r = refusalOf(format)) return OptionFailure{"--format", r->reason};
    if (o.output.empty()) return OptionFailure{"--output", std::string(EMPTY_OUTPUT_REASON)};
    auto site = commandSiteOf(o.site);
    if (auto* failed = std::get_if<OptionFailure>(&site)) return *failed;
    request.site = std::get<CommandSite>(site).site;
    auto elements = cometElementsOf(o.elements);
    if (auto* failed = std::get_if<OptionFailure>(&elements)) return *failed;
    request.elements = std::get<orbit::CometElements>(elements);
    request.destination = o.output == "-" ? report::Destination::Screen : report::Destination::File;
    request.reportFileName = o.output == "-" ? std::string() : o.output;
    return request;
}

int runReport(const ReportOptions& options) {
    const auto request = requestOf(options);
    if (const auto* failed = std::get_if<OptionFailure>(&request)) return reportFailure(*failed);
    const report::RunRequest& run = std::get<report::RunRequest>(request);
    if (const console::Status opened = openReportOutput(options.output); !opened)
        return abandonReportOutput(opened.stop());
    const auto format = std::get<std::string>(oneOf(options.format, {"text", "csv", "json"}));
    const auto sink = sinkOf(format, run);
    if (const console::Status written = report::writeReport(run, *sink); !written)
        return abandonReportOutput(written.stop());
    return 0;
}

}  // namespace

Command addReportCommand(CLI::App& app) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* command = app.add_subcommand("report", "Write the day-by-day report of one comet for one site");
    addElementOptions(*command, options->elements);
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
    command->add_option("--format", options->format,
                        "text (the bytes of the dialogue's report file), csv or json (default: text)")
        ->type_name("text|csv|json");
    addSiteOptions(*command, options->site);
    command->footer(
        "Examples:\n"
        "  cometeph report --elements examples/neowise.txt --from 2020-07-10 --days 14\n"
        "  cometeph report --elements CometEls.txt --comet \"C/2023 A3\" --from 2024-10-01 --days 30 \\\n"
        "      --lat 45.5 --lon -73.57 --tz America/Toronto --format csv --output a3.csv");
    return {command, [options] { return runReport(*options); }};
}

}  // namespace cli
