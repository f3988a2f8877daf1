// Without arguments the interactive dialogue gives the run request and its
// destination and the report is written into it; with a command the program
// runs without questions.  A run that goes through ends here with its exit
// status; one whose screen can no longer be written, or that a signal ends,
// is ended by the console once its files are tidied.
#include "cli/command_line.hpp"
#include "console/screen.hpp"
#include "dialogue/run_dialogue.hpp"
#include "report/write_report.hpp"

int main(int argc, char** argv) {
    console::secureStandardStreams();
    if (argc > 1) return cli::runCommandLine(argc, argv);
    auto run = dialogue::runDialogue();
    if (!run) return console::stopRun(run.stop());
    if (const console::Status written = report::writeReport(run->request, *run->sink); !written)
        return console::stopRun(written.stop());
    return dialogue::endOfProgram();
}
