#include "cli/command_line.hpp"
#include "console/screen.hpp"
#include "dialogue/run_driver.hpp"

// Without arguments the program asks its questions; with a command it runs
// without them.
int main(int argc, char** argv) {
    console::secureStandardStreams();
    if (argc <= 1) return dialogue::runProgram();
    return cli::runCommandLine(argc, argv);
}
