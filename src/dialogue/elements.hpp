// The elements step of the dialogue: from an element file or the keyboard,
// and saving typed elements.
#pragma once

#include <cstddef>
#include <string>

#include "orbit/comet_elements.hpp"

namespace dialogue {

// Characters of a comet name typed at the keyboard that are kept.
inline constexpr std::size_t COMET_NAME_LENGTH = 28;

// The elements from an element file, a file of one-line comet elements (one
// comet of it, asked for by name when it holds several) or the keyboard,
// offering to save keyboard input.  Loops on the F/K question while a file
// cannot be used: "File not found" for a missing one, the reason for one
// that is there.
orbit::CometElements runElementsDialogue();

// Whether `name` may be written: "Y" when it does not exist, otherwise the
// user's answer to the overwrite question.
std::string overwriteAnswer(const std::string& name);

}  // namespace dialogue
