// Numbered channels: 1 site file, 2 printer, 3 console, 4 report file,
// 5 element file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <vector>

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
// "CONS:" is the screen.  A file opened for writing is written to a private
// temporary file beside it, which takes the file's name when the channel is
// closed complete: until then the old file stays as it was, and a link at
// the name is replaced, never followed.  A device or named pipe is written
// in place.  A directory or a read-only file is refused.  A failure carries
// its reason as the line the user is shown ("Cannot create "NAME": REASON").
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

// The last failed channel operation.
const ChannelError& lastChannelError();

// "Cannot write file "NAME": REASON" style line for a failure.
std::string describeError(const ChannelError& error);

// Abandons every channel without finishing it: a print job not yet handed
// over is cancelled, the temporary file of a file not completed is removed
// (the file itself stays as it was).  Safe in a signal handler.
void abandonAllChannels();

// Is there something under this name that writing it would replace (a
// file, a link, even one that leads nowhere, a device)?  Decided from the
// name itself, not by opening it: a file that cannot be read exists too.
// A directory is not counted: it cannot be written as a file.
bool nameExists(std::string_view name);

}  // namespace console
