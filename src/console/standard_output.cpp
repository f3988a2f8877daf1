#include "console/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/screen.hpp"
#include "console/write_all.hpp"

namespace console {

namespace {

constexpr std::size_t STDOUT_BUFFER = 1 << 16;

class StandardOutput final : public Output {
public:
    Status write(std::string_view bytes) override {
        pending_.append(bytes);
        if (pending_.size() >= STDOUT_BUFFER) return flush();
        return {};
    }
    Status finish() override { return flush(); }

private:
    Status flush() {
        const int reason = writeAllTo(STDOUT_FILENO, pending_.data(), pending_.size());
        pending_.clear();
        // A reader that stopped reading (| head) chose to: no message.
        if (reason == EPIPE) return Stop{"", 1};
        if (reason != 0) return Stop{std::string("Cannot write standard output: ") + std::strerror(reason), 1};
        return {};
    }

    std::string pending_;  // not yet written
};

}  // namespace

Result<OutputPtr> openStandardOutput() {
    if (standardOutputWasClosed()) return Stop{std::string("Cannot write standard output: ") + std::strerror(EBADF), 1};
    return OutputPtr(std::make_unique<StandardOutput>());
}

}  // namespace console
