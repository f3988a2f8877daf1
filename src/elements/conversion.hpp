// A catalogue comet as one line of a catalogue listing; written as the
// program's own element file with elementFileText (element_file).
#pragma once

#include <string>

#include "elements/catalogue.hpp"
#include "elements/element_file.hpp"
#include "orbit/comet_elements.hpp"

namespace elements {

// Designation, name, perihelion date, q and the epoch of osculation
// (YYYY-MM-DD, or "not given"), with a note when the file held
// several solutions for the comet; no line end.
std::string listLine(const CatalogueComet& comet);

}  // namespace elements
