// The daily loop: one block per day on the report channel, then the end of the run.
#pragma once

#include "dialogue/run_state.hpp"

namespace report {

// Prints every day's block with the page headers of the destination, sends
// the printer's form feed, closes every channel and writes "End of program."
// at row 24, column 1.  Returns the exit status of the run.
int runDailyTable(dialogue::RunState& state);

}  // namespace report
