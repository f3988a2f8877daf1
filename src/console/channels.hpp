// Numbered channels: 1 site file, 2 printer, 3 console, 4 report file,
// 5 element file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/outcome.hpp"
#include "console/values.hpp"

namespace console {

enum class Mode { Read, Write };

// The system's reason for the last failed channel operation.
struct ChannelError {
    std::string operation;  // "open", "write", "close", ...
    std::string name;       // file or device name
    std::string reason;     // the system's words
};

// Opening "LPT1:" for writing starts the print spooler (lp found on PATH);
// "CONS:" is the screen.  A failure carries its reason as the line the user
// is shown ("Cannot create "NAME": REASON").
Status openChannel(int number, std::string_view name, Mode mode);
Status closeChannel(int number);  // closing a channel not open is no failure
Status closeAllChannels();
bool isOpen(int number);

// Items joined as they stand; a line end (CR LF on files and devices) when
// endLine.
Status printItems(int channel, std::string_view text, bool endLine);
Status writeRecord(int channel, const std::vector<Value>& items);

// The next item, separated by commas or line ends (CR LF or LF).  Empty at
// the end of the file or when a number item holds no number.
std::optional<Value> readItem(int channel, ValueType type);

// "Cannot write file "NAME": REASON" style line for a failure.
std::string describeError(const ChannelError& error);

// Abandons every channel without finishing it: a print job not yet handed
// over is cancelled, a file this run created and has not completed is removed.
void abandonAllChannels();

}  // namespace console
