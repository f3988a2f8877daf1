// Which comet, from the command line: an element file (the program's own
// ten-line file or the Minor Planet Center's one-line format), the comet of
// a catalogue, and the magnitude parameters.
#pragma once

#include <string>
#include <variant>

#include "cli/option_values.hpp"
#include "orbit/comet_elements.hpp"

namespace CLI {
class App;
}

namespace cli {

// The options as typed; empty strings are options not given.
struct ElementOptions {
    std::string elementFile;  // --elements FILE
    std::string comet;        // --comet: designation or part of the name
    std::string magnitude;    // --magnitude H,K
};

// Adds --elements (required), --comet and --magnitude.
void addElementOptions(CLI::App& command, ElementOptions& options);

// The elements of the options.  A file that cannot be read, or is no
// element file, fails with status 1 and says why (missing, which line is
// not a comet line); a --comet that names no comet or several, or a
// catalogue of several comets without --comet, is a usage error listing
// the candidates.  --magnitude sets H and k over the file's.
std::variant<orbit::CometElements, OptionFailure> cometElementsOf(const ElementOptions& options);

}  // namespace cli
