// The ten-line element file: the comet's name, the equinox of the elements,
// the perihelion date and the five orbital elements.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/output.hpp"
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

// The element file's text into a file opened for it (console::openFileOutput),
// which then takes its name.  A failed write leaves no file of this save
// behind: a truncated element file would be taken for a good one later.
[[nodiscard]] console::Status writeElementFile(console::Output& file, const orbit::CometElements& elements);

}  // namespace elements
