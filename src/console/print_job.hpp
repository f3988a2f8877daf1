// The printer: the system's print spooler, lp found on PATH, started without
// a shell and without an argument of ours, the report piped to it.
#pragma once

#include <chrono>

#include "console/output.hpp"

namespace console {

// How long the spooler may go without taking any of the report, or without
// finishing once it has all of it, before the job is given up.
inline constexpr std::chrono::milliseconds SPOOLER_PATIENCE{30 * 1000};

// Starts the spooler.  One that gives up at once (no printer, a bad set-up)
// is a failure with the first two lines it said.  The job is handed over by
// finish(); an output dropped before that stops the spooler before it sees
// the end of its input, so that no half report is printed.
[[nodiscard]] Result<OutputPtr> startPrintJob(std::chrono::milliseconds patience = SPOOLER_PATIENCE);

}  // namespace console
