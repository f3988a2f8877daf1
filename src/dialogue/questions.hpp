// The questions of the dialogue as its steps use them.  Input that ends and a
// file that cannot be written stop the dialogue wherever it is: they are
// thrown as Stopped and leave the dialogue as runDialogue's result, never
// past it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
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

// The value, or Stopped thrown with the reason there is none.
template <class T>
T valueOrStop(console::Result<T> result) {
    if (!result) throw Stopped{result.stop()};
    return std::move(*result);
}

std::vector<console::Value> ask(std::string_view prompt, const std::vector<console::ValueType>& types,
                                bool sameLine = false);
std::string askText(std::string_view prompt, bool sameLine = false);
float askSingle(std::string_view prompt);
double askDouble(std::string_view prompt);
float askSingleOrDefault(std::string_view prompt, float emptyValue);
std::vector<console::Value> askChecked(std::string_view prompt, const std::vector<console::ValueType>& types,
                                       const console::Refusal& refusal, bool sameLine = false,
                                       std::string_view format = {});

// One 64-bit number, refused with the reason `problem` gives.
double askCheckedDouble(std::string_view prompt, std::optional<std::string> (*problem)(double));

// Why an answer to a date question does not fit.
inline constexpr std::string_view DATE_FORMAT = "a date is three numbers: YYYY,M,D, e.g. 1997,4,1";

// A letter answer that selects a branch: the letter in either case, or the
// whole word it stands for ("east" for E) in any case.  Every other answer
// takes the other branch, as before: "Y." is not Y, "X" is not E.
bool chose(std::string_view answer, char letter, std::string_view word);
bool answeredYes(std::string_view answer);

// One of the "(CR = 2000.0)" questions: empty gives 2000, any other answer
// an equinox of equinoxOfText; anything else is refused with the reason.
float askEquinox(std::string_view prompt);

}  // namespace dialogue
