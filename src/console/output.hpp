// Where a run's bytes go: a file replaced once complete (file_output), the
// print spooler (print_job) or standard output (standard_output), each
// behind this one small interface and owned by whoever opened it.
#pragma once

#include <memory>
#include <string_view>

#include "console/outcome.hpp"

namespace console {

class Output {
public:
    virtual ~Output() = default;
    // The bytes as they stand (held back a while, then written).
    [[nodiscard]] virtual Status write(std::string_view bytes) = 0;
    // The end: everything written out, a file under its name, a print job
    // handed over.  Nothing is written after it.
    [[nodiscard]] virtual Status finish() = 0;
    // An output dropped without finish() is abandoned: a file's temporary
    // file is removed and the old file stays as it was, a print job is
    // cancelled before the spooler sees its end.
};

using OutputPtr = std::unique_ptr<Output>;

// The line and the CR LF that ends every line of the program's files.
[[nodiscard]] Status writeLine(Output& output, std::string_view line);

// "Cannot OPERATION "NAME": REASON", the line a failed file operation shows.
std::string cannotLine(std::string_view operation, std::string_view name, std::string_view reason);

}  // namespace console
