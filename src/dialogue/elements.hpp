// The elements step of the dialogue: from an element file or the keyboard,
// and saving typed elements.
#pragma once

#include <cstddef>
#include <string>

#include "orbit/comet_elements.hpp"

namespace dialogue {

// Characters of a comet name typed at the keyboard that are kept.
inline constexpr std::size_t COMET_NAME_LENGTH = 28;

// The elements from an element file or the keyboard, offering to save
// keyboard input.  Loops on the F/K question while a file cannot be read.
orbit::CometElements runElementsDialogue();

// Whether `name` may be written: "Y" when it does not exist, otherwise the
// user's answer to the overwrite question.
std::string overwriteAnswer(const std::string& name);

}  // namespace dialogue
