// The questions of the dialogue as its steps use them.  Input that ends and a
// file that cannot be written stop the dialogue wherever it is: they are
// thrown as Stopped and leave the dialogue as runDialogue's result, never
// past it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/outcome.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"

namespace dialogue {

struct Stopped {
    console::Stop stop;
};

// Throws Stopped when the status is a failure.
void stopUnless(const console::Status& status);

std::vector<console::Value> ask(std::string_view prompt, const std::vector<console::ValueType>& types,
                                bool sameLine = false);
std::string askText(std::string_view prompt, bool sameLine = false);
float askSingle(std::string_view prompt);
double askDouble(std::string_view prompt);
float askSingleOrDefault(std::string_view prompt, float emptyValue);
std::vector<console::Value> askChecked(std::string_view prompt, const std::vector<console::ValueType>& types,
                                       const console::Refusal& refusal);

}  // namespace dialogue
