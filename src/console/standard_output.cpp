#include "console/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/screen.hpp"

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
        const char* data = pending_.data();
        std::size_t size = pending_.size();
        while (size > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int reason = n < 0 ? errno : EIO;
                pending_.clear();
                // A reader that stopped reading (| head) chose to: no message.
                if (reason == EPIPE) return Stop{"", 1};
                return Stop{std::string("Cannot write standard output: ") + std::strerror(reason), 1};
            }
            data += n;
            size -= std::size_t(n);
        }
        pending_.clear();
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
