// `cometeph elements`: one comet of a file of comet lines written as the
// program's own element file, or the file's comets listed.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "cli/commands.hpp"
#include "cli/report_output.hpp"
#include "console/names.hpp"
#include "elements/comet_match.hpp"
#include "elements/conversion.hpp"
#include "elements/element_source.hpp"

namespace cli {

namespace {

// Candidates named in the one line of a query that names several comets.
constexpr std::size_t LISTED_CANDIDATES = 10;

struct ElementsOptions {
    std::string file;          // the file of comet lines
    std::string comet;         // --comet
    bool list = false;         // --list
    std::string output = "-";  // --output FILE, or - for standard output
};

// "141P (141P/Machholz), 141P-A (141P-A/Machholz) and 3 more".
std::string candidatesText(const elements::Catalogue& catalogue, const std::vector<std::size_t>& matches) {
    std::string text;
    for (std::size_t k = 0; k < matches.size() && k < LISTED_CANDIDATES; ++k) {
        const elements::CatalogueEntry& entry = catalogue.comets[matches[k]].entry;
        if (k > 0) text += ", ";
        text += entry.designation + " (" + console::printableText(entry.elements.cometName) + ")";
    }
    if (matches.size() > LISTED_CANDIDATES)
        text += " and " + std::to_string(matches.size() - LISTED_CANDIDATES) + " more";
    return text;
}

int listComets(const elements::Catalogue& catalogue) {
    std::string text;
    for (const elements::CatalogueComet& comet : catalogue.comets)
        text += console::printableText(elements::listLine(comet)) + "\n";
    return writeWholeOutput("-", text);
}

int convertComet(const ElementsOptions& o, const elements::Catalogue& catalogue) {
    const std::vector<std::size_t> matches = elements::matchComets(catalogue.comets, o.comet);
    const std::string query = "\"" + console::printableText(o.comet) + "\"";
    if (matches.empty()) return usageError("--comet", "no comet of the file matches " + query);
    if (matches.size() > 1)
        return usageError("--comet", query + " matches " + std::to_string(matches.size()) +
                                         " comets: " + candidatesText(catalogue, matches));
    orbit::CometElements comet = catalogue.comets[matches.front()].entry.elements;
    // Named as the dialogue names a comet taken from the file.
    comet.cometName = console::printableText(comet.cometName);
    // Replaced only once complete, as a report file is.
    return writeWholeOutput(o.output, elements::elementFileText(comet));
}

int runElements(const ElementsOptions& o) {
    if (o.list && !o.comet.empty()) return usageError("--comet", "give --comet or --list, not both");
    if (!o.list && o.comet.empty()) return usageError("--comet", "give --comet TEXT or --list");
    if (o.list && o.output != "-") return usageError("--output", "only with --comet; --list writes to standard output");
    if (o.output.empty()) return usageError("--output", EMPTY_OUTPUT_REASON);

    elements::ElementSource source = elements::openElementSource(o.file);
    switch (source.kind) {
        case elements::ElementSource::NotFound:
            return runFailure("File \"" + console::printableText(o.file) + "\" not found");
        case elements::ElementSource::Unusable:
            // A file that was read, as comet lines too: what matters here is that none is one.
            if (source.reason.rfind("is not an element file", 0) != 0)
                return runFailure(elements::unusableSourceLine(o.file, source.reason));
            return runFailure(elements::unusableSourceLine(o.file, "holds no comet line") +
                              (source.catalogue.counts.malformed > 0
                                   ? ": " + elements::malformedSummary(source.catalogue.counts)
                                   : ""));
        case elements::ElementSource::ElementFile:
            return runFailure(elements::unusableSourceLine(o.file, "is an element file already, not comet lines"));
        case elements::ElementSource::CometLines:
            break;
    }
    if (const std::string skipped = elements::malformedSummary(source.catalogue.counts); !skipped.empty())
        std::fprintf(stderr, "cometeph: %s\n", skipped.c_str());
    return o.list ? listComets(source.catalogue) : convertComet(o, source.catalogue);
}

}  // namespace

Command addElementsCommand(CLI::App& app) {
    auto options = std::make_shared<ElementsOptions>();
    CLI::App* command = app.add_subcommand(
        "elements", "Write one comet of the Minor Planet Center's comet elements file as an element file, "
                    "or list the file's comets");
    command->add_option("FILE", options->file, "File of one-line comet elements (CometEls.txt)")->required();
    command->add_option("--comet", options->comet,
                        "The comet to write: designation (C/2023 A3, 2P, 73P-BT) or part of the name")
        ->type_name("TEXT");
    command->add_flag("--list", options->list, "List designation, name, perihelion date and q, one comet a line");
    command->add_option("--output", options->output,
                        "Element file to write, replaced only once complete; - for standard output (default: -)")
        ->type_name("FILE");
    command->footer(
        "Examples:\n"
        "  cometeph elements --list CometEls.txt\n"
        "  cometeph elements --comet \"12P\" CometEls.txt --output pons-brooks.txt");
    return {command, [options] { return runElements(*options); }};
}

}  // namespace cli
