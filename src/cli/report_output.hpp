// Where a command writes what it makes: standard output, or a file that is
// replaced only once complete.
#pragma once

#include <string>
#include <string_view>

#include "console/outcome.hpp"
#include "report/text_sinks.hpp"

namespace cli {

// Why an empty --output is refused.
inline constexpr std::string_view EMPTY_OUTPUT_REASON = "a file name or - (standard output) is expected";

// Opens the output: "-" is standard output; any other name a file, written
// to a private temporary file beside it that takes the name when finished
// (console/channels.hpp).  Nothing is created before this is called.
console::Status openReportOutput(const std::string& name);

// The opened output's bytes and its end.  A failure says why in one line.
report::TextOutput reportOutput();

// After a failure: a file not finished is removed, an old one stays as it
// was; the stop's line goes to standard error (none for a reader that
// stopped reading).  Returns the exit status.
int abandonReportOutput(const console::Stop& stop);

// The whole text as the output's content; the exit status.
int writeWholeOutput(const std::string& name, std::string_view text);

}  // namespace cli
