#include "dialogue/elements.hpp"

#include <cmath>
#include <optional>
#include <variant>

#include "console/channels.hpp"
#include "console/names.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/run_driver.hpp"
#include "dialogue/text_cut.hpp"
#include "dialogue/value_checks.hpp"

namespace dialogue {

namespace {

constexpr int ELEMENT_CHANNEL = 5;

template <typename T>
bool readInto(T& target, console::ValueType type) {
    const auto item = console::readItem(ELEMENT_CHANNEL, type);
    const T* value = item ? std::get_if<T>(&*item) : nullptr;
    if (value == nullptr) return false;
    target = *value;
    return true;
}

// One read step for all ten items: the first failing item ends it.
bool readTenItems(orbit::CometElements& e) {
    using console::ValueType;
    return readInto(e.cometName, ValueType::Text) &&
           readInto(e.elementEquinox, ValueType::Single) &&
           readInto(e.periYear, ValueType::Single) && readInto(e.periMonth, ValueType::Single) &&
           readInto(e.periDay, ValueType::Double) && readInto(e.periDistance, ValueType::Double) &&
           readInto(e.eccentricity, ValueType::Double) &&
           readInto(e.periArgument, ValueType::Double) && readInto(e.ascNode, ValueType::Double) &&
           readInto(e.inclination, ValueType::Double);
}

// The keyboard branch: every element typed, no range checked.
void typeElements(orbit::CometElements& e) {
    using console::ValueType;
    e.cometName =
        firstCharacters(console::printableText(console::askText("Comet name")), COMET_NAME_LENGTH);
    e.elementEquinox = console::askSingleOrDefault("Equinox of elements (CR = 2000.0)", 2000.0f);
    const auto date = console::ask("Perihelion date (YYYY,M,D)",
                                   {ValueType::Single, ValueType::Single, ValueType::Double});
    e.periYear = std::get<float>(date[0]);
    e.periMonth = std::get<float>(date[1]);
    e.periDay = std::get<double>(date[2]);
    e.periDistance = console::askDouble("Perihelion distance");
    e.eccentricity = console::askDouble("Eccentricity");
    e.periArgument = console::askDouble("Perihelion argument");
    e.ascNode = console::askDouble("Longitude of ascending node");
    e.inclination = console::askDouble("Inclination");
}

// A save that cannot be finished leaves no file behind and an existing
// file as it was: a truncated element file would be taken for a good one.
enum class SaveResult { Written, CannotOpen, WriteFailed };

SaveResult writeElementFile(const std::string& name, const orbit::CometElements& elements) {
    if (!console::openChannel(ELEMENT_CHANNEL, name, console::Mode::Write)) return SaveResult::CannotOpen;
    bool written = true;
    for (const std::string& line : elementFileLines(elements)) {
        if (!console::printItems(ELEMENT_CHANNEL, line, true)) {
            written = false;
            break;
        }
    }
    // Closing after a failed write keeps the write's reason for the message.
    if (console::closeChannel(ELEMENT_CHANNEL) && written) return SaveResult::Written;
    return SaveResult::WriteFailed;
}

// Asks for a file name until one is new or may be overwritten and the
// elements are written to it.  A name that cannot be opened for writing (a
// missing folder, no permission) is reported and asked again, so elements
// typed at length are not lost for a mistyped name.  A file that opens but
// cannot be written whole (a full disk) ends the run with the reason, and
// no half-written file of this run is left behind.
void saveElements(RunState& state) {
    for (;;) {
        std::string name;
        do {
            name = console::askText("File name");
            state.probeChannel = ELEMENT_CHANNEL;
            fileExistsCheck(state, name);
        } while (!console::isLetter(state.overwriteAnswer, 'Y'));
        switch (writeElementFile(name, state.elements)) {
            case SaveResult::Written:
                return;
            case SaveResult::CannotOpen:
                console::printLine(console::describeError(console::lastError()));
                break;
            case SaveResult::WriteFailed:
                endOnChannelFailure();
        }
    }
}

}  // namespace

std::array<std::string, 10> elementFileLines(const orbit::CometElements& e) {
    // An unquoted name would end at its first comma when read back, and an
    // empty line would be skipped as no item at all; the reader takes a
    // quoted item whole.
    const bool needsQuotes = e.cometName.empty() || e.cometName.find(',') != std::string::npos;
    return {
        needsQuotes ? '"' + e.cometName + '"' : e.cometName,
        console::formatPicture("#####.#######", {double(e.elementEquinox)}),
        console::formatPicture("####", {double(e.periYear)}),
        console::formatPicture("##", {double(e.periMonth)}),
        console::formatPicture("##.#####", {e.periDay}),
        console::formatPicture("##.#######", {e.periDistance}),
        console::formatPicture("#.#######", {e.eccentricity}),
        console::formatPicture("###.#####", {e.periArgument}),
        console::formatPicture("###.#####", {e.ascNode}),
        console::formatPicture("###.#####", {e.inclination}),
    };
}

bool readElementFile(RunState& state, const std::string& name) {
    if (!console::openChannel(ELEMENT_CHANNEL, name, console::Mode::Read)) {
        state.fileErrorFlag = 1;
    } else {
        if (!readTenItems(state.elements)) state.fileErrorFlag = 1;
        state.elements.cometName = console::printableText(state.elements.cometName);
        if (!console::closeChannel(ELEMENT_CHANNEL)) state.fileErrorFlag = 1;
    }
    if (state.fileErrorFlag == 1) {
        state.fileErrorFlag = 0;
        return false;
    }
    return true;
}

void fileExistsCheck(RunState& state, const std::string& name) {
    // Whatever is there under the name counts, a file that cannot be read
    // or a link included: writing replaces it.
    if (!console::nameExists(name)) state.fileErrorFlag = 1;
    if (state.fileErrorFlag == 0) {
        state.overwriteAnswer = console::askText("File already exists. Overwrite (Y/N)");
    } else {
        state.fileErrorFlag = 0;
        state.overwriteAnswer.assign(1, 'Y');  // not = "Y": GCC 12 warns falsely there
    }
}

void runElementsDialogue(RunState& state) {
    for (;;) {
        const std::string source =
            console::askText("Comet elements to be input from file or keyboard (F/K)");
        if (!console::isLetter(source, 'F')) break;
        const std::string name = console::askText("File name");
        if (readElementFile(state, name)) {
            const auto problem = elementValueProblem(state.elements);
            if (!problem) return;
            console::printLine(notElementFileLine(name, *problem));
        } else {
            console::printLine("File not found");
        }
        console::beep();
    }
    typeElements(state.elements);
    if (console::isLetter(console::askText("Do you want to save these comet elements (Y/N)"), 'Y')) {
        saveElements(state);
    }
}

}  // namespace dialogue
