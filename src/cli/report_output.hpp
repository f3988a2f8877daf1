// Where a command writes what it makes: standard output, or a file that is
// replaced only once complete.
#pragma once

#include <string>
#include <string_view>

#include "console/output.hpp"

namespace cli {

// Why an empty --output is refused.
inline constexpr std::string_view EMPTY_OUTPUT_REASON = "a file name or - (standard output) is expected";

// Opens the output: "-" is standard output; any other name a file, written
// to a private temporary file beside it that takes the name when finished
// (console/file_output.hpp).  Nothing is created before this is called.
// From here an ending signal abandons the output, its note on standard
// error.
[[nodiscard]] console::Result<console::OutputPtr> openCommandOutput(const std::string& name);

// The exit status of a failed output (abandoned by dropping it): the reason
// on one line of standard error, none for a reader that stopped reading.
int failedOutput(const console::Stop& stop);

// The text as the whole output; the exit status.
int writeWholeOutput(const std::string& name, std::string_view text);

}  // namespace cli
