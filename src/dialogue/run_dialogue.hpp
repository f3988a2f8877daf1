// The interactive front end: the banner and the questions, which give the run
// request and its opened destination, and the end of the run on the screen.
#pragma once

#include <memory>

#include "console/outcome.hpp"
#include "report/report_sink.hpp"
#include "report/run_request.hpp"

namespace dialogue {

struct DialogueRun {
    report::RunRequest request;
    std::unique_ptr<report::ReportSink> sink;  // the destination, opened, echoing on the screen
};

// From the banner to the answer of "How many days"; stopped when the input
// ends or a stored file cannot be written.
console::Result<DialogueRun> runDialogue();

// After the report (its output finished with it): "End of program." at
// row 24, column 1.  Returns the exit status.
int endOfProgram();

}  // namespace dialogue
