#include "dialogue/elements.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "console/file_output.hpp"
#include "console/names.hpp"
#include "console/screen.hpp"
#include "console/text_cut.hpp"
#include "console/values.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/value_checks.hpp"
#include "elements/element_checks.hpp"
#include "elements/comet_match.hpp"
#include "elements/element_file.hpp"
#include "elements/element_source.hpp"

namespace dialogue {

namespace {

// The keyboard branch: every element typed; a date no calendar has, a
// perihelion distance not above 0 and a negative eccentricity are refused
// with the reason.
orbit::CometElements typeElements() {
    using console::ValueType;
    orbit::CometElements e;
    e.cometName = console::firstCharacters(console::printableText(askText("Comet name")), COMET_NAME_LENGTH);
    e.elementEquinox = askEquinox("Equinox of elements (CR = 2000.0)");
    const auto date = askChecked(
        "Perihelion date (YYYY,M,D)", {ValueType::Single, ValueType::Single, ValueType::Double},
        [](const auto& v) {
            return elements::perihelionDateProblem(std::get<float>(v[0]), std::get<float>(v[1]), std::get<double>(v[2]));
        },
        false, DATE_FORMAT);
    e.periYear = std::get<float>(date[0]);
    e.periMonth = std::get<float>(date[1]);
    e.periDay = std::get<double>(date[2]);
    e.periDistance = askCheckedDouble("Perihelion distance", elements::perihelionDistanceProblem);
    e.eccentricity = askCheckedDouble("Eccentricity", elements::eccentricityProblem);
    e.periArgument = askDouble("Perihelion argument");
    e.ascNode = askDouble("Longitude of ascending node");
    e.inclination = askDouble("Inclination");
    return e;
}

// Asks for a file name until one is new or may be overwritten and the
// elements are written to it.  A name that cannot be opened for writing (a
// missing folder, no permission) is reported and asked again, so elements
// typed at length are not lost for a mistyped name.  A file that opens but
// cannot be written whole (a full disk) stops the run with the reason, and
// no half-written file of this run is left behind.
void saveElements(const orbit::CometElements& e) {
    for (;;) {
        std::string name;
        do {
            name = askText("File name");
        } while (!answeredYes(overwriteAnswer(name)));
        auto file = console::openFileOutput(name);
        if (!file) {
            console::printLine(file.stop().message);
            continue;
        }
        stopUnless(elements::writeElementFile(**file, e));
        return;
    }
}

// The comets listed when an answer matches several.
constexpr std::size_t LISTED_MATCHES = 10;
constexpr std::size_t DESIGNATION_COLUMN = 15;

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

void listMatches(const std::vector<elements::CatalogueComet>& comets, const std::vector<std::size_t>& matches) {
    console::printLine(std::to_string(matches.size()) + " comets match:");
    for (std::size_t k = 0; k < matches.size() && k < LISTED_MATCHES; ++k) {
        const elements::CatalogueEntry& entry = comets[matches[k]].entry;
        // Designations are at most 11 characters wide (C/2019 Y4-B); the names line up after them.
        std::string line = "  " + entry.designation;
        line.resize(std::max(line.size() + 1, DESIGNATION_COLUMN), ' ');
        console::printLine(console::printableText(line + entry.elements.cometName));
    }
    if (matches.size() > LISTED_MATCHES)
        console::printLine("  and " + std::to_string(matches.size() - LISTED_MATCHES) + " more");
}

// The comet of a file of comet lines: the only one, or the one the user
// names.  Nothing when the user gives an empty answer, to name another
// file, or when the file can no longer be read (`unreadable` then says so).
// The file is read again for each answer, keeping only the comets the
// answer may name (or be near), so that a catalogue of any size is never
// held whole.
std::optional<orbit::CometElements> catalogueComet(const std::string& path, std::string& unreadable) {
    const auto cannotRead = [&] {
        unreadable = elements::unusableSourceLine(path, "cannot be read");
        return std::nullopt;
    };
    // Whether the file holds one comet only, and its last solution.
    std::optional<std::string> firstDesignation;
    bool several = false;
    const auto first = elements::readWantedCometsOfFile(path, [&](const elements::CatalogueEntry& entry) {
        if (!firstDesignation) firstDesignation = entry.designation;
        several = several || entry.designation != *firstDesignation;
        return entry.designation == *firstDesignation;
    });
    if (!first) return cannotRead();
    if (const std::string skipped = elements::malformedSummary(first->counts); !skipped.empty())
        console::printLine(console::printableText(skipped));  // it quotes the line's field
    if (!several && first->comets.size() == 1) return first->comets.front().entry.elements;
    for (;;) {
        const std::string answer = askText("Comet (designation or name)");
        if (isBlank(answer)) return std::nullopt;
        const auto held = elements::readWantedCometsOfFile(
            path, [&](const elements::CatalogueEntry& entry) { return elements::mayMatchComet(entry, answer); });
        if (!held) return cannotRead();
        const std::vector<std::size_t> matches = elements::matchComets(held->comets, answer);
        if (matches.size() == 1) return held->comets[matches.front()].entry.elements;
        if (matches.empty()) {
            const auto near = elements::readWantedCometsOfFile(
                path, [&](const elements::CatalogueEntry& entry) { return elements::mayBeNearComet(entry, answer); });
            if (!near) return cannotRead();
            console::printLine(console::printableText("No comet of the file matches \"" + answer + "\"" +
                                                      elements::noMatchHints(*near, answer)));
        } else {
            listMatches(held->comets, matches);
        }
    }
}

// The file branch.  Nothing, to ask the elements question again, when the
// file is missing ("File not found") or there but unusable (named with the
// reason); an empty answer to the comet question asks for another file.
std::optional<orbit::CometElements> elementsFromFile() {
    for (;;) {
        const std::string name = askText("File name");
        elements::ElementSource source = elements::openElementSource(name, elements::CatalogueReading::cometLinesFound);
        std::string failure;
        switch (source.kind) {
            case elements::ElementSource::NotFound:
                failure = "File not found";
                break;
            case elements::ElementSource::Unusable:
                failure = elements::unusableSourceLine(name, source.reason);
                break;
            case elements::ElementSource::ElementFile:
                if (const auto problem = elements::elementValueProblem(source.elements))
                    failure = elements::unusableSourceLine(name, "is not an element file: " + *problem);
                else
                    return source.elements;
                break;
            case elements::ElementSource::CometLines:
                auto taken = catalogueComet(name, failure);
                if (taken) {
                    // Named as a name read from an element file is.
                    taken->cometName = console::printableText(taken->cometName);
                    return taken;
                }
                if (failure.empty()) continue;
                break;
        }
        console::printLine(console::printableText(failure));
        console::beep();
        return std::nullopt;
    }
}

}  // namespace

std::string overwriteAnswer(const std::string& name) {
    // Whatever is there under the name counts, a file that cannot be read
    // or a link included: writing replaces it.
    if (!console::nameExists(name)) return "Y";
    return askText("File already exists. Overwrite (Y/N)");
}

orbit::CometElements runElementsDialogue() {
    for (;;) {
        const std::string source = askText("Comet elements to be input from file or keyboard (F/K)");
        if (!console::isLetter(source, 'F')) break;
        if (auto read = elementsFromFile()) return *read;
    }
    const orbit::CometElements typed = typeElements();
    if (answeredYes(askText("Do you want to save these comet elements (Y/N)"))) saveElements(typed);
    return typed;
}

}  // namespace dialogue
