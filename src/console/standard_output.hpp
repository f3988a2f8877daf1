// Standard output as a command's output: held back in large pieces, and a
// reader that went away (| head) a quiet failure.
#pragma once

#include "console/output.hpp"

namespace console {

// Refused when standard output was closed by whoever started us: what is
// written there reaches no one and the run would look successful.
[[nodiscard]] Result<OutputPtr> openStandardOutput();

}  // namespace console
