// `cometeph elements`: one comet of a file of comet lines written as the
// program's own element file, or the file's comets listed.
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>

#include "cli/catalogue_cache.hpp"
#include "cli/commands.hpp"
#include "cli/element_options.hpp"
#include "cli/report_output.hpp"
#include "console/names.hpp"
#include "elements/catalogue.hpp"
#include "elements/conversion.hpp"

namespace cli {

namespace {

struct ElementsOptions {
    std::string file;          // the file of comet lines; empty: the cached catalogue
    std::string comet;         // --comet
    bool list = false;         // --list
    std::string output = "-";  // --output FILE, or - for standard output
};

// One comet a line as the file is read, never the whole file held.
int listComets(const std::string& path) {
    auto output = openCommandOutput("-");
    if (!output) return failedOutput(output.stop());
    std::optional<console::Stop> stopped;
    const auto counts = elements::forEachListedCometOfFile(path, [&](const elements::CatalogueComet& comet) {
        if (const console::Status written = (*output)->write(console::printableText(elements::listLine(comet)) + "\n");
            !written)
            stopped = written.stop();
        return !stopped;
    });
    if (stopped) return failedOutput(*stopped);
    if (!counts) return runFailure(elements::unusableSourceLine(path, "cannot be read"));
    if (const console::Status finished = (*output)->finish(); !finished) return failedOutput(finished.stop());
    if (const std::string skipped = elements::malformedSummary(*counts); !skipped.empty()) printProblem(skipped);
    return 0;
}

int convertComet(const ElementsOptions& o, const std::string& path) {
    const auto comet = catalogueCometOf(path, "", o.comet);
    if (const auto* failed = std::get_if<OptionFailure>(&comet)) return reportFailure(*failed);
    return writeWholeOutput(o.output, elements::elementFileText(std::get<orbit::CometElements>(comet)));
}

int runElements(const ElementsOptions& o) {
    if (o.list && !o.comet.empty()) return usageError("--comet", "give --comet or --list, not both");
    if (!o.list && o.comet.empty()) return usageError("--comet", "give --comet TEXT or --list");
    if (o.list && o.output != "-") return usageError("--output", "only with --comet; --list writes to standard output");
    if (o.output.empty()) return usageError("--output", EMPTY_OUTPUT_REASON);

    const auto file = elementFileOrCached(o.file, "FILE", "the FILE to read");
    if (const auto* failed = std::get_if<OptionFailure>(&file)) return reportFailure(*failed);
    const std::string& path = std::get<std::string>(file);
    // The file is told apart here and read again, as a stream, for the list or the comet.
    const auto opened = commandElementSource(path, "", elements::CatalogueReading::cometLinesFound);
    if (const auto* failed = std::get_if<OptionFailure>(&opened)) return reportFailure(*failed);
    const elements::ElementSource& source = std::get<elements::ElementSource>(opened);
    if (source.kind != elements::ElementSource::CometLines)
        return runFailure(elements::unusableSourceLine(path, "is an element file already, not comet lines"));
    return o.list ? listComets(path) : convertComet(o, path);
}

}  // namespace

Command addElementsCommand(CLI::App& app) {
    auto options = std::make_shared<ElementsOptions>();
    CLI::App* command = app.add_subcommand(
        "elements", "Write one comet of the Minor Planet Center's comet elements file as an element file, "
                    "or list the file's comets");
    command->add_option("FILE", options->file,
                        "File of one-line comet elements (default: the catalogue 'cometeph update' keeps)");
    command->add_option("--comet", options->comet,
                        "The comet to write: designation (C/2023 A3, 2P, 73P-BT) or part of the name")
        ->type_name("TEXT");
    command->add_flag("--list", options->list,
                      "List designation, name, perihelion date, q and epoch of osculation, one comet a line");
    command->add_option("--output", options->output,
                        "Element file to write, replaced only once complete; - for standard output (default: -)")
        ->type_name("FILE");
    command->footer(
        "Examples:\n"
        "  cometeph elements --list\n"
        "  cometeph elements --list CometEls.txt\n"
        "  cometeph elements --comet \"12P\" CometEls.txt --output pons-brooks.txt");
    return {command, [options] { return runElements(*options); }};
}

}  // namespace cli
