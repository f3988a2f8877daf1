#include "cli/report_output.hpp"

#include "cli/commands.hpp"
#include "console/file_output.hpp"
#include "console/screen.hpp"
#include "console/standard_output.hpp"

namespace cli {

console::Result<console::OutputPtr> openCommandOutput(const std::string& name) {
    console::catchEndingSignalsQuietly();
    if (name == "-") return console::openStandardOutput();
    return console::openFileOutput(name);
}

int failedOutput(const console::Stop& stop) { return stop.message.empty() ? stop.status : runFailure(stop.message); }

int writeWholeOutput(const std::string& name, std::string_view text) {
    auto output = openCommandOutput(name);
    if (!output) return failedOutput(output.stop());
    if (const console::Status written = (*output)->write(text); !written) return failedOutput(written.stop());
    if (const console::Status finished = (*output)->finish(); !finished) return failedOutput(finished.stop());
    return 0;
}

}  // namespace cli
