#include "elements/element_file.hpp"

#include <variant>

#include "console/items.hpp"
#include "console/names.hpp"
#include "console/text_file.hpp"
#include "console/values.hpp"

namespace elements {

namespace {

template <typename T>
bool readInto(console::ItemReader& items, T& target, console::ValueType type) {
    const console::ItemRead item = items.next(type);
    const auto* value = std::get_if<console::Value>(&item);
    const T* typed = value ? std::get_if<T>(value) : nullptr;
    if (typed == nullptr) return false;
    target = *typed;
    return true;
}

// One read step for all ten items: the first failing item ends it.
bool readTenItems(console::ItemReader& items, orbit::CometElements& e) {
    using console::ValueType;
    return readInto(items, e.cometName, ValueType::Text) && readInto(items, e.elementEquinox, ValueType::Single) &&
           readInto(items, e.periYear, ValueType::Single) && readInto(items, e.periMonth, ValueType::Single) &&
           readInto(items, e.periDay, ValueType::Double) && readInto(items, e.periDistance, ValueType::Double) &&
           readInto(items, e.eccentricity, ValueType::Double) && readInto(items, e.periArgument, ValueType::Double) &&
           readInto(items, e.ascNode, ValueType::Double) && readInto(items, e.inclination, ValueType::Double);
}

// The two magnitude items a converted file may hold after the ten; both or
// neither are taken, and anything else after the ten is left unread.
void readMagnitudeItems(console::ItemReader& items, orbit::CometElements& e) {
    double h = 0;
    double k = 0;
    if (!readInto(items, h, console::ValueType::Double) || !readInto(items, k, console::ValueType::Double)) return;
    e.absoluteMagnitude = h;
    e.slopeParameter = k;
}

constexpr const char* LINE_END = "\r\n";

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

std::string elementFileText(const orbit::CometElements& elements) {
    std::string text;
    for (const std::string& line : elementFileLines(elements)) text += line + LINE_END;
    if (elements.absoluteMagnitude && elements.slopeParameter)
        text += console::formatPicture("###.##,###.##", {*elements.absoluteMagnitude, *elements.slopeParameter}) +
                LINE_END;
    return text;
}

std::optional<orbit::CometElements> parseElementFile(std::string_view text) {
    console::ItemReader items(text);
    orbit::CometElements elements;
    if (!readTenItems(items, elements)) return std::nullopt;
    readMagnitudeItems(items, elements);
    elements.cometName = console::printableText(elements.cometName);
    return elements;
}

std::optional<orbit::CometElements> readElementFile(const std::string& name) {
    const auto text = console::readTextFile(name);
    if (!std::holds_alternative<std::string>(text)) return std::nullopt;
    return parseElementFile(std::get<std::string>(text));
}

console::Status writeElementFile(console::Output& file, const orbit::CometElements& elements) {
    if (const console::Status written = file.write(elementFileText(elements)); !written) return written;
    return file.finish();
}

}  // namespace elements
