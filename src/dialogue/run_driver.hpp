// The run from the banner to "End of program.".
#pragma once

#include <string>

namespace dialogue {

// The banner: line 1 of the screen and of the report header.
extern const char* const BANNER;

// Runs the whole dialogue and report; returns the exit status.
int runProgram();

// A channel operation failed where nothing can be retried: one line naming
// the operation, the file or device and the system's reason, exit status 1.
[[noreturn]] void endOnChannelFailure();

}  // namespace dialogue
