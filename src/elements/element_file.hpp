// The ten-line element file: the comet's name, the equinox of the elements,
// the perihelion date and the five orbital elements.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/outcome.hpp"
#include "orbit/comet_elements.hpp"

namespace elements {

// The ten lines of an element file, without line ends.
std::array<std::string, 10> elementFileLines(const orbit::CometElements& elements);

// The text of an element file: the ten pictured lines the dialogue saves,
// each ended by CR LF; when both H and k are known, an eleventh line holds
// them as two numbers separated by a comma, each with two decimals
// (" -2.00,  4.00"), which read back as two more items.
std::string elementFileText(const orbit::CometElements& elements);

// The ten items of an element file's text, and H and k when two more
// numbers follow them; empty when it holds fewer than ten readable items.
std::optional<orbit::CometElements> parseElementFile(std::string_view text);

// The ten items of an element file, and H and k when two more numbers
// follow them (as a converted file holds); otherwise the magnitude
// parameters stay absent.  Empty when the file cannot be opened or holds
// fewer than ten readable items.
[[nodiscard]] std::optional<orbit::CometElements> readElementFile(const std::string& name);

// How a save went.  A file this save created and could not finish is removed
// again: a truncated element file would be taken for a good one later.
struct SaveResult {
    enum Kind { Written, CannotOpen, WriteFailed };
    Kind kind = Written;
    console::Stop reason;  // the failure's line, for CannotOpen and WriteFailed
};
[[nodiscard]] SaveResult writeElementFile(const std::string& name, const orbit::CometElements& elements);

}  // namespace elements
