#include "report/daily_table.hpp"

namespace report {

int runDailyTable(dialogue::RunState& state) { return runDailyTableWith(state, cometSourcesFor(state.elements)); }

}  // namespace report
