// The screen and keyboard: questions, messages, cursor, bell and key press.
//
// On a terminal: ANSI sequences and a raw single-key read.  Off a terminal
// (a pipe, a test): no control sequences at all; each answer read is echoed
// as a terminal would have shown it, so a transcript reads like the screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/outcome.hpp"
#include "console/values.hpp"

namespace console {

// Prints the prompt and "? ", reads one line and parses it into the requested
// values; a refused answer gives "Redo from start" and the question again.
// Empty at the end of input (see INPUT_ENDED).
[[nodiscard]] std::optional<std::vector<Value>> ask(std::string_view prompt, const std::vector<ValueType>& types,
                                                    bool sameLine = false);

// As ask, and an accepted answer is also put to `refusal`: a reason it gives
// refuses the answer with "Redo from start (REASON)" and the question again.
// An answer that does not fit the values asked for gets "Redo from start
// (FORMAT)" when `format` is given, else plain "Redo from start".
using Refusal = std::function<std::optional<std::string>(const std::vector<Value>&)>;
[[nodiscard]] std::optional<std::vector<Value>> askChecked(std::string_view prompt,
                                                            const std::vector<ValueType>& types,
                                                            const Refusal& refusal, bool sameLine = false,
                                                            std::string_view format = {});

// Shorthands for a single value.
[[nodiscard]] std::optional<std::string> askText(std::string_view prompt, bool sameLine = false);
[[nodiscard]] std::optional<float> askSingle(std::string_view prompt);
[[nodiscard]] std::optional<double> askDouble(std::string_view prompt);

// One text answer standing for a 32-bit number: empty gives `emptyValue`,
// any other answer the number it begins with (0 when none).  A number too
// large for 32 bits is refused like any answer that does not fit.
[[nodiscard]] std::optional<float> askSingleOrDefault(std::string_view prompt, float emptyValue);

// How a run stops when the input ends before a question is answered.
extern const Stop INPUT_ENDED;

// Straight to the screen, not through a channel.
void print(std::string_view text);
void printLine(std::string_view text = {});
void clearScreen();
void moveCursor(int row, int column);
void beep();
void waitKey();
// A screen that cannot be written ends the run with status 1: quietly for
// a reader that closed its pipe, else with one line on standard error.
void flushScreen();

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null when they were
// closed), so that no file the run opens takes their place.  Called first
// thing at start; the console also calls it before its first use.
void secureStandardStreams();

// Was standard output closed when the program started?  What is written
// there then reaches no one.
bool standardOutputWasClosed();

// For a run without the screen (the command line): the signals that end a
// program abandon every open output as in a dialogue run, with their note on
// standard error, where it cannot mix into a report on standard output; a
// reader gone or a file size limit is a failed write.
void catchEndingSignalsQuietly();

// Ends a run that stops early: prints the stop's line, abandons every open
// output (a file this run created and has not finished is removed, a print
// job not yet handed over is cancelled; console/pending_outputs.hpp) and
// restores the terminal.  Returns the stop's exit status, for main to return.
int stopRun(const Stop& stop);

// For tests: feed the keyboard from a string instead of standard input, and
// collect the screen output.
void useTestConsole(std::string input);
std::string takeTestOutput();

}  // namespace console
