// A catalogue comet written as the program's own element file, and as one
// line of a catalogue listing.
#pragma once

#include <string>

#include "elements/catalogue.hpp"
#include "orbit/comet_elements.hpp"

namespace elements {

// The ten pictured lines the dialogue saves, each ended by CR LF; when both
// H and k are known, an eleventh line holds them as two numbers separated
// by a comma, each with two decimals (" -2.00,  4.00"), which read back as
// two more items by the element file's item rules.
std::string elementFileText(const orbit::CometElements& elements);

// Designation, name, perihelion date, q and the epoch of osculation
// (YYYY-MM-DD, or "not given"), with a note when the file held
// several solutions for the comet; no line end.
std::string listLine(const CatalogueComet& comet);

}  // namespace elements
