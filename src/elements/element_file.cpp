#include "elements/element_file.hpp"

#include <variant>

#include "console/channels.hpp"
#include "console/names.hpp"
#include "console/values.hpp"

namespace elements {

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

// The two magnitude items a converted file may hold after the ten; both or
// neither are taken, and anything else after the ten is left unread.
void readMagnitudeItems(orbit::CometElements& e) {
    double h = 0;
    double k = 0;
    if (!readInto(h, console::ValueType::Double) || !readInto(k, console::ValueType::Double)) return;
    e.absoluteMagnitude = h;
    e.slopeParameter = k;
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

std::optional<orbit::CometElements> readElementFile(const std::string& name) {
    orbit::CometElements elements;
    if (!console::openChannel(ELEMENT_CHANNEL, name, console::Mode::Read)) return std::nullopt;
    bool failed = !readTenItems(elements);
    if (!failed) readMagnitudeItems(elements);
    if (!console::closeChannel(ELEMENT_CHANNEL)) failed = true;
    if (failed) return std::nullopt;
    elements.cometName = console::printableText(elements.cometName);
    return elements;
}

SaveResult writeElementFile(const std::string& name, const orbit::CometElements& elements) {
    if (auto opened = console::openChannel(ELEMENT_CHANNEL, name, console::Mode::Write); !opened)
        return {SaveResult::CannotOpen, opened.stop()};
    console::Status written;
    for (const std::string& line : elementFileLines(elements)) {
        written = console::printItems(ELEMENT_CHANNEL, line, true);
        if (!written) break;
    }
    // The channel is closed after a failed write too; the message names the
    // last failure, the closing's when it fails as well.
    const console::Status closed = console::closeChannel(ELEMENT_CHANNEL);
    if (closed && written) return {};
    return {SaveResult::WriteFailed, closed ? written.stop() : closed.stop()};
}

}  // namespace elements
