// The text report on the screen (with its pager), in a text file and on the
// printer: the table header, every day's two lines and a blank line, with
// each destination's pages.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "report/report_sink.hpp"
#include "report/run_request.hpp"

namespace report {

// The channels of the destinations (console/channels.hpp).
inline constexpr int PRINTER_CHANNEL = 2;
inline constexpr int FILE_CHANNEL = 4;
inline constexpr const char* PRINTER_DEVICE = "LPT1:";

// Opens the destination of the request: the report file (an existing one is
// emptied only when the first line goes to it) or the print spooler.  The
// screen needs no opening.
console::Status openDestination(const RunRequest& request);

// What the dialogue shows on the screen while the report goes to a file or
// the printer: the header, the line naming the destination, and at row 16,
// column 40 the date being written.
struct ScreenEcho {
    bool enabled = false;
};

// The sink of a destination opened by openDestination.  Each writes the same
// bytes whoever drives it; the echo adds only screen output.
std::unique_ptr<ReportSink> textSinkFor(const RunRequest& request, ScreenEcho echo);

// Where a report's bytes go, and the end of them.
struct TextOutput {
    std::function<console::Status(std::string_view bytes)> write;
    std::function<console::Status()> finish;
};

// The bytes of a report file (what textSinkFor gives for a file, without
// the screen), through any output.
std::unique_ptr<ReportSink> reportFileSink(TextOutput output);

}  // namespace report
