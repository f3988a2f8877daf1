#include "dialogue/run_driver.hpp"

int main() { return dialogue::runProgram(); }
