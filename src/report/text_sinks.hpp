// The text report on the screen (with its pager), in a text file and on the
// printer: the table header, every day's two lines and a blank line, with
// each destination's pages.
#pragma once

#include <memory>
#include <string>

#include "console/output.hpp"
#include "report/report_sink.hpp"
#include "report/run_request.hpp"

namespace report {

// Where the dialogue's report goes.
enum class Destination { Screen, File, Printer };
struct ReportDestination {
    Destination kind = Destination::Screen;
    std::string fileName;  // Destination::File only
};

// Opens the destination: the report file (an existing one stays as it was
// until the report is complete) or the print spooler.  The screen needs no
// output: none is given for it.
[[nodiscard]] console::Result<console::OutputPtr> openDestination(const ReportDestination& destination);

// What the dialogue shows on the screen while the report goes to a file or
// the printer: the header, the line naming the destination, and at row 16,
// column 40 the date being written.
struct ScreenEcho {
    bool enabled = false;
};

// The sink of a destination, writing into the output openDestination gave
// for it.  Each writes the same bytes whoever drives it; the echo adds only
// screen output.
std::unique_ptr<ReportSink> textSinkFor(const ReportDestination& destination, console::OutputPtr output,
                                        ScreenEcho echo);

// The bytes of a report file (what textSinkFor gives for a file, without
// the screen), into any output.
std::unique_ptr<ReportSink> reportFileSink(console::OutputPtr output);

}  // namespace report
