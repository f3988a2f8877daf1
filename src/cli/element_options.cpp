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

// "141P (Machholz), 141P-A (Machholz) and 3 more": the first of `total`
// candidates, as many as `matches` names of those held.
std::string candidatesText(const elements::Catalogue& held, const std::vector<std::size_t>& matches,
                           std::size_t total) {
    std::string text;
    for (std::size_t k = 0; k < matches.size() && k < LISTED_CANDIDATES; ++k) {
        if (k > 0) text += ", ";
        text += console::printableText(elements::designationWithName(held.comets[matches[k]].entry));
    }
    if (total > LISTED_CANDIDATES) text += " and " + std::to_string(total - LISTED_CANDIDATES) + " more";
    return text;
}

void tellSkippedLines(const elements::CatalogueCounts& counts) {
    if (const std::string skipped = elements::malformedSummary(counts); !skipped.empty()) printProblem(skipped);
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

std::variant<orbit::CometElements, OptionFailure> catalogueCometOf(const std::string& path,
                                                                   const std::string& option,
                                                                   const std::string& query) {
    // Only the comets an answer may need are held, never the whole file:
    // without a query the first few listed and their number; with one, the
    // comets it may match, then, when it matches none, those it is near.
    const auto unreadable = [&] { return cannotUse(option, elements::unusableSourceLine(path, "cannot be read")); };
    elements::Catalogue held;
    std::vector<std::size_t> matches;
    if (query.empty()) {
        std::size_t total = 0;
        const auto counts = elements::forEachListedCometOfFile(path, [&](const elements::CatalogueComet& comet) {
            if (held.comets.size() < LISTED_CANDIDATES) {
                matches.push_back(held.comets.size());
                held.comets.push_back(comet);
            }
            ++total;
            return true;
        });
        if (!counts) return unreadable();
        tellSkippedLines(*counts);
        if (total != 1)
            return OptionFailure{"--comet", "the file holds " + std::to_string(total) +
                                                " comets; name one: " + candidatesText(held, matches, total)};
    } else {
        auto read = elements::readWantedCometsOfFile(
            path, [&](const elements::CatalogueEntry& entry) { return elements::mayMatchComet(entry, query); });
        if (!read) return unreadable();
        held = std::move(*read);
        tellSkippedLines(held.counts);
        matches = elements::matchComets(held.comets, query);
        const std::string asked = "\"" + cutValue(query) + "\"";
        if (matches.empty()) {
            const auto near = elements::readWantedCometsOfFile(
                path, [&](const elements::CatalogueEntry& entry) { return elements::mayBeNearComet(entry, query); });
            if (!near) return unreadable();
            return OptionFailure{"--comet", "no comet of the file matches " + asked +
                                                console::printableText(elements::noMatchHints(*near, query))};
        }
        if (matches.size() > 1)
            return OptionFailure{"--comet", asked + " matches " + std::to_string(matches.size()) +
                                                " comets: " + candidatesText(held, matches, matches.size())};
    }
    orbit::CometElements comet = held.comets[matches.front()].entry.elements;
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
    auto opened = commandElementSource(path, "--elements", elements::CatalogueReading::cometLinesFound);
    if (auto* failed = std::get_if<OptionFailure>(&opened)) return *failed;
    const elements::ElementSource& source = std::get<elements::ElementSource>(opened);
    if (source.kind == elements::ElementSource::CometLines) return catalogueCometOf(path, "--elements", options.comet);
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
