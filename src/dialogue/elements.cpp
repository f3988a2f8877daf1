#include "dialogue/elements.hpp"

#include "console/channels.hpp"
#include "console/names.hpp"
#include "console/screen.hpp"
#include "console/text_cut.hpp"
#include "console/values.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/value_checks.hpp"
#include "elements/element_file.hpp"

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
            return perihelionDateProblem(std::get<float>(v[0]), std::get<float>(v[1]), std::get<double>(v[2]));
        },
        false, DATE_FORMAT);
    e.periYear = std::get<float>(date[0]);
    e.periMonth = std::get<float>(date[1]);
    e.periDay = std::get<double>(date[2]);
    e.periDistance = askCheckedDouble("Perihelion distance", perihelionDistanceProblem);
    e.eccentricity = askCheckedDouble("Eccentricity", eccentricityProblem);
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
        const elements::SaveResult saved = elements::writeElementFile(name, e);
        switch (saved.kind) {
            case elements::SaveResult::Written:
                return;
            case elements::SaveResult::CannotOpen:
                console::printLine(saved.reason.message);
                break;
            case elements::SaveResult::WriteFailed:
                throw Stopped{saved.reason};
        }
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
        const std::string name = askText("File name");
        if (const auto read = elements::readElementFile(name)) {
            const auto problem = elementValueProblem(*read);
            if (!problem) return *read;
            console::printLine(notElementFileLine(name, *problem));
        } else {
            console::printLine("File not found");
        }
        console::beep();
    }
    const orbit::CometElements typed = typeElements();
    if (answeredYes(askText("Do you want to save these comet elements (Y/N)"))) saveElements(typed);
    return typed;
}

}  // namespace dialogue
