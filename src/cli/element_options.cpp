#include "cli/element_options.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

#include "dialogue/value_checks.hpp"
#include "elements/catalogue.hpp"
#include "elements/comet_match.hpp"
#include "elements/element_file.hpp"

namespace cli {

namespace {

// Candidates shown in one error line at most.
constexpr std::size_t LISTED_CANDIDATES = 10;

std::string candidateList(const elements::Catalogue& catalogue, const std::vector<std::size_t>& which) {
    std::string listed;
    for (std::size_t i = 0; i < which.size() && i < LISTED_CANDIDATES; ++i)
        listed += (i == 0 ? "" : "; ") + catalogue.comets[which[i]].entry.elements.cometName;
    if (which.size() > LISTED_CANDIDATES) listed += "; and " + std::to_string(which.size() - LISTED_CANDIDATES) + " more";
    return listed;
}

std::variant<orbit::CometElements, OptionFailure> cometOfCatalogue(const elements::Catalogue& catalogue,
                                                                   const ElementOptions& options) {
    if (const std::string skipped = elements::malformedSummary(catalogue.counts); !skipped.empty())
        std::fprintf(stderr, "cometeph: %s: %s (skipped)\n", shownPath(options.elementFile).c_str(), skipped.c_str());
    std::vector<std::size_t> which;
    if (options.comet.empty()) {
        for (std::size_t i = 0; i < catalogue.comets.size(); ++i) which.push_back(i);
        if (which.size() == 1) return catalogue.comets.front().entry.elements;
        return OptionFailure{"--comet", shownPath(options.elementFile) + " holds " + std::to_string(which.size()) +
                                            " comets; name one: " + candidateList(catalogue, which)};
    }
    which = elements::matchComets(catalogue.comets, options.comet);
    if (which.size() == 1) return catalogue.comets[which.front()].entry.elements;
    if (which.empty())
        return OptionFailure{"--comet", "no comet of " + shownPath(options.elementFile) + " matches " +
                                            shownValue(options.comet) + " (a designation such as C/2023 A3 or 2P, "
                                                                    "or part of the name)"};
    return OptionFailure{"--comet", shownValue(options.comet) + " matches " + std::to_string(which.size()) +
                                        " comets: " + candidateList(catalogue, which)};
}

// Why a file that is there holds no elements.
std::string notElementsReason(const std::string& path, const std::optional<std::string>& tenItemProblem) {
    if (tenItemProblem) return "not an element file: " + *tenItemProblem;
    const auto catalogue = elements::readCatalogueFile(path);
    if (!catalogue || catalogue->counts.malformed == 0) return "not an element file: it holds no elements";
    return "not an element file: neither ten element items nor the Minor Planet Center's comet lines (line " +
           std::to_string(catalogue->counts.firstMalformedLine) + ": " +
           elements::faultText(catalogue->counts.firstFault) + ")";
}

std::variant<orbit::CometElements, OptionFailure> elementsOfFile(const ElementOptions& options) {
    const std::string& path = options.elementFile;
    const auto cannotRead = [&](const std::string& why) {
        return OptionFailure{"--elements", "cannot read " + shownPath(path) + ": " + why, 1};
    };
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return cannotRead("no such file");
    if (std::filesystem::is_directory(status)) return cannotRead("it is a folder");

    std::optional<std::string> tenItemProblem;
    if (const auto read = elements::readElementFile(path)) {
        tenItemProblem = dialogue::elementValueProblem(*read);
        if (!tenItemProblem) {
            if (!options.comet.empty())
                return OptionFailure{"--comet", "goes with a file of the Minor Planet Center's comet lines; " +
                                                    shownPath(path) + " holds the elements of one comet"};
            return *read;
        }
    }
    if (elements::holdsCometLines(path)) {
        if (const auto catalogue = elements::readCatalogueFile(path)) return cometOfCatalogue(*catalogue, options);
    }
    return cannotRead(notElementsReason(path, tenItemProblem));
}

}  // namespace

void addElementOptions(CLI::App& command, ElementOptions& options) {
    command.add_option("--elements", options.elementFile,
                       "Element file: the program's own ten-line file, or the Minor Planet Center's "
                       "one-line format (CometEls.txt)")
        ->type_name("FILE")
        ->required();
    command.add_option("--comet", options.comet,
                       "Which comet of a file of many: designation (C/2023 A3, 2P, 73P-BT) or part of the name")
        ->type_name("TEXT");
    command.add_option("--magnitude", options.magnitude,
                       "Absolute magnitude H and slope k of m = H + 5 log10(delta) + 2.5 k log10(r), "
                       "overriding the file's (for CSV, JSON and charts; the text report has no column "
                       "for it)")
        ->type_name("H,K");
}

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
