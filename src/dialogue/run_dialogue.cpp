#include "dialogue/run_dialogue.hpp"

#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/elements.hpp"
#include "dialogue/last_questions.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/site.hpp"
#include "report/report_setup.hpp"
#include "report/text_sinks.hpp"

namespace dialogue {

console::Result<DialogueRun> runDialogue() {
    console::clearScreen();
    console::printLine(console::tabTo(4) + report::BANNER);
    console::printLine();
    try {
        DialogueRun run;
        run.request.site = runSiteStep();
        console::printLine();
        run.request.elements = runElementsDialogue();
        ChosenDestination chosen = askLastQuestions(run.request);
        run.sink = report::textSinkFor(chosen.destination, std::move(chosen.output), report::ScreenEcho{true});
        return run;
    } catch (const Stopped& stopped) {
        return stopped.stop;
    }
}

int endOfProgram() {
    console::moveCursor(24, 1);
    console::print("End of program.");
    console::flushScreen();
    return 0;
}

}  // namespace dialogue
