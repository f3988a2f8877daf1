// The last questions: the output equinox, the destination (opened here, so a
// printer or file that fails is asked for again), the first day and the day
// count.
#pragma once

#include "console/output.hpp"
#include "report/run_request.hpp"
#include "report/text_sinks.hpp"

namespace dialogue {

// The destination the user chose, and its output, opened (none for the
// screen); the dialogue's run owns it from here.
struct ChosenDestination {
    report::ReportDestination destination;
    console::OutputPtr output;
};

// Fills the request's output equinox, first day and day count; gives the
// destination.
ChosenDestination askLastQuestions(report::RunRequest& request);

}  // namespace dialogue
