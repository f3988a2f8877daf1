// The daily loop: one block per day on the report channel, then the end of the run.
#pragma once

#include "dialogue/run_state.hpp"
#include "report/day_calendar.hpp"
#include "report/twilight_comet.hpp"

namespace report {

// Prints every day's block with the page headers of the destination, sends
// the printer's form feed, closes every channel and writes "End of program."
// at row 24, column 1.  Returns the exit status of the run.
int runDailyTable(dialogue::RunState& state);

// Fills the block of one date: texts, zone, Sun, twilight and comet, Moon.
// Steps that fail leave the previous values and raise the trap.
void computeDayBlock(const dialogue::RunState& state, const CometSources& sources, CalendarDay date,
                     DayWork& work, DailyTrap& trap);

// The same with the comet and sky computations given.
int runDailyTableWith(dialogue::RunState& state, const CometSources& sources);

}  // namespace report
