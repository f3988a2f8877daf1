#include "cli/element_options.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/catalogue_cache.hpp"
#include "console/names.hpp"
#include "elements/element_checks.hpp"
#include "elements/comet_match.hpp"

namespace cli {

namespace {

// Candidates named in one error line at most.
constexpr std::size_t LISTED_CANDIDATES = 10;

// "141P (Machholz), 141P-A (Machholz) and 3 more".
std::string candidatesText(const elements::Catalogue& catalogue, const std::vector<std::size_t>& matches) {
    std::string text;
    for (std::size_t k = 0; k < matches.size() && k < LISTED_CANDIDATES; ++k) {
        if (k > 0) text += ", ";
        text += console::printableText(elements::designationWithName(catalogue.comets[matches[k]].entry));
    }
    if (matches.size() > LISTED_CANDIDATES)
        text += " and " + std::to_string(matches.size() - LISTED_CANDIDATES) + " more";
    return text;
}

OptionFailure cannotUse(const std::string& option, const std::string& line) { return {option, line, 1}; }

}  // namespace

std::variant<elements::ElementSource, OptionFailure> commandElementSource(const std::string& path,
                                                                          const std::string& option,
                                                                          elements::CatalogueReading reading) {
    elements::ElementSource source = elements::openElementSource(path, reading);
    switch (source.kind) {
        case elements::ElementSource::NotFound:
            return cannotUse(option, "File \"" + console::shownText(path, console::SHOWN_PATH_LENGTH) + "\" not found");
        case elements::ElementSource::Unusable:
            return cannotUse(option, elements::unusableSourceLine(path, source.reason));
        case elements::ElementSource::ElementFile:
            if (const auto problem = elements::elementValueProblem(source.elements))
                return cannotUse(option, elements::unusableSourceLine(path, "is not an element file: " + *problem));
            break;
        case elements::ElementSource::CometLines:
            if (const std::string skipped = elements::malformedSummary(source.catalogue.counts); !skipped.empty())
                printProblem(skipped);
            break;
    }
    return source;
}

std::variant<orbit::CometElements, OptionFailure> catalogueCometOf(const elements::Catalogue& catalogue,
                                                                   const std::string& query) {
    std::vector<std::size_t> matches;
    if (query.empty()) {
        for (std::size_t k = 0; k < catalogue.comets.size(); ++k) matches.push_back(k);
        if (matches.size() != 1)
            return OptionFailure{"--comet", "the file holds " + std::to_string(matches.size()) +
                                                " comets; name one: " + candidatesText(catalogue, matches)};
    } else {
        matches = elements::matchComets(catalogue.comets, query);
        const std::string asked = "\"" + cutValue(query) + "\"";
        if (matches.empty())
            return OptionFailure{"--comet", "no comet of the file matches " + asked +
                                                console::printableText(elements::noMatchHints(catalogue, query))};
        if (matches.size() > 1)
            return OptionFailure{"--comet", asked + " matches " + std::to_string(matches.size()) +
                                                " comets: " + candidatesText(catalogue, matches)};
    }
    orbit::CometElements comet = catalogue.comets[matches.front()].entry.elements;
    // Named as the dialogue names a comet taken from a file.
    comet.cometName = console::printableText(comet.cometName);
    return comet;
}

void addElementOptions(CLI::App& command, ElementOptions& options) {
    command.add_option("--elements", options.elementFile,
                       "Element file: the program's own ten-line file, or the Minor Planet Center's "
                       "one-line format (default: the catalogue 'cometeph update' keeps)")
        ->type_name("FILE");
    command.add_option("--comet", options.comet,
                       "Which comet of a file of many: designation (C/2023 A3, 2P, 73P-BT) or part of the name")
        ->type_name("TEXT");
    command.add_option("--magnitude", options.magnitude,
                       "Absolute magnitude H and slope k of m = H + 5 log10(delta) + 2.5 k log10(r), "
                       "overriding the file's (for CSV, JSON and charts; the text report has no column "
                       "for it)")
        ->type_name("H,K");
}

namespace {

std::variant<orbit::CometElements, OptionFailure> elementsOfFile(const ElementOptions& options) {
    const auto file = elementFileOrCached(options.elementFile, "--elements", "--elements FILE");
    if (const auto* failed = std::get_if<OptionFailure>(&file)) return *failed;
    const std::string& path = std::get<std::string>(file);
    auto opened = commandElementSource(path, "--elements");
    if (auto* failed = std::get_if<OptionFailure>(&opened)) return *failed;
    const elements::ElementSource& source = std::get<elements::ElementSource>(opened);
    if (source.kind == elements::ElementSource::CometLines) return catalogueCometOf(source.catalogue, options.comet);
    if (!options.comet.empty())
        return OptionFailure{"--comet", "goes with a file of the Minor Planet Center's comet lines; " +
                                            shownPath(path) + " holds the elements of one comet"};
    return source.elements;
}

}  // namespace

std::variant<orbit::CometElements, OptionFailure> cometElementsOf(const ElementOptions& options) {
    // The magnitude is checked first: a usage error is told before any file is read.
    std::optional<std::pair<double, double>> magnitude;
    if (!options.magnitude.empty()) {
        const std::size_t comma = options.magnitude.find(',');
        const std::string_view text = options.magnitude;
        if (comma == std::string::npos)
            return OptionFailure{"--magnitude", "two numbers H,K are expected, e.g. 5.5,4.0, got " + shownValue(text)};
        const auto h = numberIn(text.substr(0, comma), -30, 40);
        if (const auto* r = refusalOf(h)) return OptionFailure{"--magnitude", "H " + r->reason};
        const auto k = numberIn(text.substr(comma + 1), -50, 50);
        if (const auto* r = refusalOf(k)) return OptionFailure{"--magnitude", "K " + r->reason};
        magnitude = {std::get<double>(h), std::get<double>(k)};
    }
    auto read = elementsOfFile(options);
    if (auto* elements = std::get_if<orbit::CometElements>(&read); elements && magnitude) {
        elements->absoluteMagnitude = magnitude->first;
        elements->slopeParameter = magnitude->second;
    }
    return read;
}

}  // namespace cli
