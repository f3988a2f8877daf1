// The last questions: the output equinox, the destination (opened here, so a
// printer or file that fails is asked for again), the first day and the day
// count.
#pragma once

#include "report/run_request.hpp"

namespace dialogue {

// Fills the request's output equinox, destination, first day and day count.
void askLastQuestions(report::RunRequest& request);

}  // namespace dialogue
