// Parts of the program kept in shared objects of their own (the chart
// drawing with cairo, the fetching with libcurl), opened the first time a
// run needs them, so that every other run starts without loading those
// libraries and the dozens they bring.
#pragma once

#include "console/outcome.hpp"

#include <string>

namespace console {

// The address of `entry` in the module file `fileName`, opened once and
// kept open for the rest of the run.  The file is looked for beside the
// running program (the build folder) and then in the installed program's
// lib/cometeph folder; never on a path from the environment or the working
// folder.  On failure, one line naming what is missing, status 1.
Result<void*> moduleEntry(const char* fileName, const char* entry);

// The table of functions the module's entry gives (the entry takes nothing
// and returns the table), or why there is none: "WHAT: REASON".
template <class Table>
Result<const Table*> moduleTable(const char* fileName, const char* entry, const std::string& what) {
    const auto address = moduleEntry(fileName, entry);
    if (!address) return Stop{what + ": " + address.stop().message, 1};
    return reinterpret_cast<const Table* (*)()>(*address)();
}

}  // namespace console
