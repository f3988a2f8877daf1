// The command-line form of the program: `cometeph COMMAND [options]`.
#pragma once

namespace cli {

// Parses the arguments, runs the command they name and returns the exit
// status: 0 done, 1 a failure while running (a file that cannot be read or
// written), 2 a usage error (one line on standard error naming the option).
int runCommandLine(int argc, const char* const* argv);

}  // namespace cli
