// The interactive dialogue gives the run request and its destination; the
// report is written into it; the run ends here with its exit status.
#include "console/screen.hpp"
#include "dialogue/run_dialogue.hpp"
#include "report/write_report.hpp"

int main() {
    auto run = dialogue::runDialogue();
    if (!run) return console::stopRun(run.stop());
    if (const console::Status written = report::writeReport(run->request, *run->sink); !written)
        return console::stopRun(written.stop());
    return dialogue::endOfProgram();
}
