#include "elements/conversion.hpp"

#include "civil/iso_date.hpp"
#include "console/values.hpp"
#include "elements/element_file.hpp"

namespace elements {

namespace {

// "C/2014 UN271" and "C/2033 L89-C" are twelve characters.
constexpr std::size_t DESIGNATION_WIDTH = 14;
constexpr std::size_t NAME_WIDTH = 44;

// The text followed by blanks to `width`, and at least one blank.
std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(text.size() < width ? width - text.size() : 1, ' ');
}

}  // namespace

std::string listLine(const CatalogueComet& comet) {
    const orbit::CometElements& e = comet.entry.elements;
    std::string line =
        padded(comet.entry.designation, DESIGNATION_WIDTH) + padded(e.cometName, NAME_WIDTH) +
        console::formatPicture("#### ## ##.#####", {double(e.periYear), double(e.periMonth), e.periDay}) +
        "  q " + console::formatPicture("##.#######", {e.periDistance});
    line += "  epoch ";
    if (const auto& epoch = comet.entry.epoch) {
        line += civil::isoDateText(epoch->year, epoch->month, epoch->day);
    } else {
        line += "not given";
    }
    if (comet.solutions > 1)
        line += "  (" + std::to_string(comet.solutions) + " solutions in the file, the last one kept)";
    return line;
}

}  // namespace elements
