#include "console/pending_outputs.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

namespace console {

namespace {

constexpr std::size_t MAX_PATH_TEXT = 4096;

struct Pending {
    // 0 free, 1 a temporary file, 2 a print job.  Set last when a slot is
    // taken and first when it is given back, read by the signal handler.
    volatile std::sig_atomic_t kind = 0;
    char path[MAX_PATH_TEXT] = {};
    pid_t spooler = -1;
};

// A run has a site file, an element file and a report open at most; room
// to spare for tests that open more.
std::array<Pending, 16> pending;

PendingSlot take(int kind, const char* path, pid_t spooler) {
    return withSignalsHeld([&]() -> PendingSlot {
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Pending& p = pending[i];
            if (p.kind != 0) continue;
            if (path) {
                const std::size_t length = std::strlen(path);
                if (length >= MAX_PATH_TEXT) return -1;
                std::memcpy(p.path, path, length + 1);
            }
            p.spooler = spooler;
            p.kind = kind;
            return PendingSlot(i);
        }
        return -1;
    });
}

}  // namespace

PendingSlot holdTemporaryFile(const char* path) { return take(1, path, -1); }
PendingSlot holdPrintJob(pid_t spooler) { return take(2, nullptr, spooler); }

void releasePending(PendingSlot slot) {
    if (slot >= 0 && std::size_t(slot) < pending.size()) pending[std::size_t(slot)].kind = 0;
}

void abandonPendingOutputs() {
    for (Pending& p : pending) {
        if (p.kind == 2 && p.spooler > 0) ::kill(p.spooler, SIGTERM);
        if (p.kind == 1) ::unlink(p.path);
        p.kind = 0;
    }
}

}  // namespace console
