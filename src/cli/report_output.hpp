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

// After a failure: a file not finished is removed, an old one stays as it was.
void abandonReportOutput();

// The output abandoned after a failure, and the exit status: the reason on
// one line of standard error, none for a reader that stopped reading.
int failedOutput(const console::Stop& stop);

// The text as the whole output, through the functions above; the exit status.
int writeWholeOutput(const std::string& name, std::string_view text);

}  // namespace cli
