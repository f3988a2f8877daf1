#include "console/screen.hpp"
#include "dialogue/run_driver.hpp"

int main() {
    console::secureStandardStreams();
    return dialogue::runProgram();
}
