// The comet's elements: from an element file or the keyboard, and saving them.
#pragma once

#include <array>
#include <string>

#include "dialogue/run_state.hpp"
#include "orbit/comet_elements.hpp"

namespace dialogue {

// Characters of a comet name typed at the keyboard that are kept.
inline constexpr std::size_t COMET_NAME_LENGTH = 28;

// Fills state.elements from an element file or the keyboard, offering to
// save keyboard input.  Loops on the F/K question while a file cannot be read.
void runElementsDialogue(RunState& state);

// Whether `name` may be written: "Y" in state.overwriteAnswer when it does
// not exist, otherwise the user's answer to the overwrite question.  The
// probe opens the file on state.probeChannel.
void fileExistsCheck(RunState& state, const std::string& name);

// The ten lines of an element file, without line ends.
std::array<std::string, 10> elementFileLines(const orbit::CometElements& elements);

// Reads the ten items of an element file into `elements`; items read before
// a failure keep their new values.  False when the file cannot be opened or
// holds fewer than ten readable items.
bool readElementFile(RunState& state, const std::string& name);

}  // namespace dialogue
