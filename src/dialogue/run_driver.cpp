#include "dialogue/run_driver.hpp"

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/elements.hpp"
#include "dialogue/report_setup.hpp"
#include "dialogue/run_state.hpp"
#include "dialogue/site.hpp"
#include "report/daily_table.hpp"
#include "sky/degree_trig.hpp"

namespace dialogue {

const char* const BANNER = "COMETEPH  -  comet ephemeris for the amateur observer";

void endOnChannelFailure() {
    console::endRun(console::describeError(console::lastError()), 1);
}

int runProgram() {
    // One run state for the whole run; the daily table ends the run with it.
    RunState state;
    state.pi = sky::PI;

    console::clearScreen();
    console::printLine(console::tabTo(4) + BANNER);
    console::printLine();
    state.dailyErrorFlag = 0;
    state.fileErrorFlag = 0;

    runSiteStep(state);
    prepareSiteValues(state);

    console::printLine();
    runElementsDialogue(state);

    runReportSetup(state);
    return report::runDailyTable(state);
}

}  // namespace dialogue
