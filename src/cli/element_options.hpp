// Which comet, from the command line: an element file (the program's own
// ten-line file or the Minor Planet Center's one-line format), the comet of
// a catalogue, and the magnitude parameters.
#pragma once

#include <string>
#include <variant>

#include "cli/option_values.hpp"
#include "elements/element_source.hpp"
#include "orbit/comet_elements.hpp"

namespace CLI {
class App;
}

namespace cli {

// The options as typed; empty strings are options not given.
struct ElementOptions {
    std::string elementFile;  // --elements FILE; empty: the cached catalogue
    std::string comet;        // --comet: designation or part of the name
    std::string magnitude;    // --magnitude H,K
};

// Adds --elements, --comet and --magnitude.
void addElementOptions(CLI::App& command, ElementOptions& options);

// The file a command names for a comet's elements, opened and told apart
// (an element file whose values make an orbit, or comet lines), every
// failure worded as the dialogue words it and with status 1:
//   File "NAME" not found
//   File "NAME" is a directory
//   File "NAME" is not an element file: line 3 is text where a number belongs
//   File "NAME" is not an element file: the perihelion month is not 1 to 12
// `option` names the option in the line ("--elements"; empty for a file
// given without one).  The lines of a catalogue that are no comet line are
// told once on standard error.  With `cometLinesFound` the comets of a
// catalogue are left for the caller to read (and to count).
std::variant<elements::ElementSource, OptionFailure> commandElementSource(
    const std::string& path, const std::string& option,
    elements::CatalogueReading reading = elements::CatalogueReading::whole);

// The comet of the catalogue file that `query` names, taken as the dialogue
// takes it; without a query, the file's only comet.  A query that names none
// or several, or none for a catalogue of several, is a usage error of
// --comet listing the candidates (up to 10).  The file is read as a stream,
// holding only the comets the answer may need; its skipped lines are told
// on standard error.  A file that can no longer be read fails with status
// 1, under `option`.
std::variant<orbit::CometElements, OptionFailure> catalogueCometOf(const std::string& path,
                                                                   const std::string& option,
                                                                   const std::string& query);

// The elements of the options, from the cached catalogue without
// --elements (a usage error when there is none yet).  A file that cannot be read, or is no
// element file, fails with status 1 and says why (missing, which line is
// not a comet line); a --comet that names no comet or several, or a
// catalogue of several comets without --comet, is a usage error listing
// the candidates.  --magnitude sets H and k over the file's.
std::variant<orbit::CometElements, OptionFailure> cometElementsOf(const ElementOptions& options);

}  // namespace cli
