// A file written by the run: to a private temporary file beside it that
// takes the file's name only once complete, so that until then the old file
// stays as it was.
#pragma once

#include <string_view>

#include "console/output.hpp"

namespace console {

// What a link at the name leads to decides what is written:
// - nothing there, a regular file, a link to a regular file, or a link that
//   leads nowhere: the file is replaced (the link itself, never what it
//   points to); an existing file's permissions carry over, without the
//   set-user-ID and set-group-ID bits, a new file gets 0666 less the umask;
// - a device, a named pipe, a terminal, or a link to one of them
//   (/dev/stdout, /proc/self/fd/N): written through in place, as it stands;
// - a directory (or a link to one), a file its owner made read-only, or a
//   named pipe nobody reads: refused.
// StoredFile: the program's own store (the site file) is replaced even
// where a link there leads to a device: what it keeps must be kept.
enum class LinkToDevice { WriteThrough, Replace };
[[nodiscard]] Result<OutputPtr> openFileOutput(std::string_view name,
                                               LinkToDevice linkToDevice = LinkToDevice::WriteThrough);

// Is there something under this name that writing it would replace (a
// file, a link, even one that leads nowhere, a device)?  Decided from the
// name itself, not by opening it: a file that cannot be read exists too.
// A directory is not counted: it cannot be written as a file.
bool nameExists(std::string_view name);

}  // namespace console
