#include "cli/report_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/commands.hpp"
#include "console/channels.hpp"
#include "console/screen.hpp"

namespace cli {

namespace {

constexpr int OUTPUT_CHANNEL = report::FILE_CHANNEL;
constexpr std::size_t STDOUT_BUFFER = 1 << 16;

bool toStandardOutput = true;
std::string pending;  // standard output not yet written

console::Status flushStandardOutput() {
    const char* data = pending.data();
    std::size_t size = pending.size();
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int reason = n < 0 ? errno : EIO;
            pending.clear();
            // A reader that stopped reading (| head) chose to: no message.
            if (reason == EPIPE) return console::Stop{"", 1};
            return console::Stop{std::string("Cannot write standard output: ") + std::strerror(reason), 1};
        }
        data += n;
        size -= std::size_t(n);
    }
    pending.clear();
    return {};
}

}  // namespace

console::Status openReportOutput(const std::string& name) {
    console::catchEndingSignalsQuietly();
    toStandardOutput = name == "-";
    // Standard output closed by whoever started us now leads to /dev/null:
    // the report would be lost and the run look successful.
    if (toStandardOutput && console::standardOutputWasClosed())
        return console::Stop{std::string("Cannot write standard output: ") + std::strerror(EBADF), 1};
    if (toStandardOutput) return {};
    return console::openChannel(OUTPUT_CHANNEL, name, console::Mode::Write);
}

report::TextOutput reportOutput() {
    if (!toStandardOutput) {
        return {[](std::string_view bytes) { return console::printItems(OUTPUT_CHANNEL, bytes, false); },
                [] { return console::closeChannel(OUTPUT_CHANNEL); }};
    }
    return {[](std::string_view bytes) -> console::Status {
                pending.append(bytes);
                if (pending.size() >= STDOUT_BUFFER) return flushStandardOutput();
                return {};
            },
            [] { return flushStandardOutput(); }};
}

void abandonReportOutput() {
    pending.clear();
    console::abandonAllChannels();
}

int failedOutput(const console::Stop& stop) {
    abandonReportOutput();
    return stop.message.empty() ? stop.status : runFailure(stop.message);
}

int writeWholeOutput(const std::string& name, std::string_view text) {
    if (const console::Status opened = openReportOutput(name); !opened) return failedOutput(opened.stop());
    const report::TextOutput output = reportOutput();
    if (const console::Status written = output.write(text); !written) return failedOutput(written.stop());
    if (const console::Status finished = output.finish(); !finished) return failedOutput(finished.stop());
    return 0;
}

}  // namespace cli
