// Until the daily table is part of this build, a run ends right after the
// header the way the table ends it, so the dialogue can be run whole.
#if !__has_include("report/daily_table.cpp")

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "dialogue/run_driver.hpp"
#include "report/daily_table.hpp"

namespace report {

int runDailyTable(dialogue::RunState&) {
    if (!console::closeAllChannels()) dialogue::endOnChannelFailure();
    console::moveCursor(24, 1);
    console::print("End of program.");
    console::flushScreen();
    return 0;
}

}  // namespace report

#endif
