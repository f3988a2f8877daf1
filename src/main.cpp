// Without arguments the interactive dialogue gives the run request and its
// destination and the report is written into it; with a command the program
// runs without questions.  A run that goes through ends here with its exit
// status; one whose screen can no longer be written, or that a signal ends,
// is ended by the console once its files are tidied.
#include <exception>
#include <new>

#include "cli/command_line.hpp"
#include "console/screen.hpp"
#include "dialogue/run_dialogue.hpp"
#include "report/write_report.hpp"

namespace {

int runDialogue() {
    auto run = dialogue::runDialogue();
    if (!run) return console::stopRun(run.stop());
    if (const console::Status written = report::writeReport(run->request, *run->sink); !written)
        return console::stopRun(written.stop());
    return dialogue::endOfProgram();
}

}  // namespace

int main(int argc, char** argv) {
    console::secureStandardStreams();
    if (argc > 1) return cli::runCommandLine(argc, argv);
    // Whatever went wrong unforeseen (memory that ran out) ends the run as
    // any other failure does: one line, files as they were, the terminal
    // restored.
    try {
        return runDialogue();
    } catch (const std::bad_alloc&) {
        return console::stopRun({"Out of memory", 1});
    } catch (const std::exception& e) {
        return console::stopRun({std::string("Unexpected failure: ") + e.what(), 1});
    }
}
