#include "dialogue/run_driver.hpp"

namespace dialogue {

const char* const BANNER = "COMETEPH  -  comet ephemeris for the amateur observer";

int runProgram() { return 0; }

}  // namespace dialogue
