#include "console/print_job.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "console/names.hpp"
#include "console/pending_outputs.hpp"
#include "console/screen.hpp"

extern char** environ;

namespace console {

namespace {

// How long what the spooler writes after it ended is still read.
constexpr int SPOOLER_LAST_WORDS_MS = 1000;
// Of the spooler's own messages, this much is kept for the user.
constexpr std::size_t SPOOLER_MESSAGE_LIMIT = 1024;
// Output is held back until this much is waiting.
constexpr std::size_t WRITE_CHUNK = 8192;

long long nowMs() {
    struct timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

Stop printerFailure(std::string_view operation, std::string_view reason) {
    return Stop{"Cannot " + std::string(operation) + " the printer: " + std::string(reason), 1};
}

// "30 seconds", "0.2 seconds": the patience as the user is told it.
std::string secondsText(std::chrono::milliseconds patience) {
    const long long ms = patience.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + (ms == 1000 ? " second" : " seconds");
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "lp ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "lp was stopped by signal " + std::to_string(WTERMSIG(status));
    return "lp failed";
}

class PrintJob final : public Output {
public:
    PrintJob(int input, int messages, pid_t spooler, std::chrono::milliseconds patience)
        : fd_(input), messages_(messages), spooler_(spooler), patienceMs_(patience.count()),
          slot_(holdPrintJob(spooler)) {}
    ~PrintJob() override {
        // Not handed over: the spooler is stopped before it sees the end of
        // its input.
        if (spooler_ > 0) stop();
        closePipes();
        releasePending(slot_);
    }

    // Has the spooler already given up?  It is given a moment to do so
    // before the report is sent to it.
    std::optional<Stop> failedAtOnce() {
        const long long until = nowMs() + 200;
        int status = 0;
        while (nowMs() < until) {
            if (::waitpid(spooler_, &status, WNOHANG) == spooler_) {
                spooler_ = -1;
                readLastMessages();
                return printerFailure("start", exitText(status) + spoolerLines());
            }
            waitForSpooler(false, 10);
        }
        return std::nullopt;
    }

    Status write(std::string_view bytes) override {
        if (failed_) return *failed_;
        buffer_.append(bytes);
        if (buffer_.size() >= WRITE_CHUNK) return flush();
        return {};
    }

    // Hands the end of the report to the spooler and waits, boundedly, for
    // it to accept the job.
    Status finish() override {
        if (failed_) return *failed_;
        Status done = flush();
        ::close(fd_);
        fd_ = -1;
        int status = 0;
        const long long handedOver = nowMs();
        for (;;) {
            const pid_t ended = ::waitpid(spooler_, &status, WNOHANG);
            if (ended == spooler_) break;
            if (ended < 0 && errno != EINTR) {
                spooler_ = -1;
                return done;
            }
            if (nowMs() - handedOver > patienceMs_) {
                stop();
                if (!done) return done;
                return printerFailure("finish printing on", "the print spooler lp did not finish within " +
                                                                secondsText(patience()) +
                                                                "; the print job is cancelled");
            }
            waitForSpooler(false, 50);
        }
        spooler_ = -1;
        releasePending(slot_);
        slot_ = -1;
        readLastMessages();
        if (done && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return printerFailure("finish printing on", exitText(status) + spoolerLines());
        return done;
    }

private:
    std::chrono::milliseconds patience() const { return std::chrono::milliseconds(patienceMs_); }

    Status flush() {
        if (buffer_.empty()) return {};
        // What the screen says so far is out before the spooler may keep us.
        flushScreen();
        Status written = writeToSpooler(buffer_.data(), buffer_.size());
        buffer_.clear();
        if (!written) failed_ = written.stop();
        return written;
    }

    // The whole buffer into the spooler's pipe, without ever waiting on it
    // for ever: it must take something at least every patienceMs_.
    Status writeToSpooler(const char* data, std::size_t size) {
        long long lastProgress = nowMs();
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n > 0) {
                data += n;
                size -= std::size_t(n);
                lastProgress = nowMs();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EPIPE) {
                drainMessages();
                return printerFailure("write", "the print spooler lp stopped reading" + spoolerLines());
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return printerFailure("write", std::strerror(errno));
            const long long left = lastProgress + patienceMs_ - nowMs();
            if (left <= 0) {
                stop();
                return printerFailure("write", "the print spooler lp took nothing for " + secondsText(patience()) +
                                                   "; the print job is cancelled");
            }
            waitForSpooler(true, int(std::min<long long>(left, 1000)));
        }
        return {};
    }

    // Keeps the first of what the spooler writes to its standard error and
    // drops the rest, so a spooler that talks without end never stalls us.
    void drainMessages() {
        if (messages_ < 0) return;
        char data[4096];
        for (;;) {
            const ssize_t n = ::read(messages_, data, sizeof data);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) {
                    ::close(messages_);
                    messages_ = -1;
                }
                return;
            }
            const std::size_t room = SPOOLER_MESSAGE_LIMIT - std::min(SPOOLER_MESSAGE_LIMIT, said_.size());
            said_.append(data, std::min(room, std::size_t(n)));
        }
    }

    // The spooler's first two lines of its own, made safe for the screen.
    std::string spoolerLines() const {
        std::string out;
        int lines = 0;
        std::size_t pos = 0;
        while (lines < 2 && pos < said_.size()) {
            std::size_t end = said_.find('\n', pos);
            if (end == std::string::npos) end = said_.size();
            std::string line = printableText(std::string_view(said_).substr(pos, end - pos));
            while (!line.empty() && (line.back() == ' ' || line.back() == '?')) line.pop_back();
            pos = end + 1;
            if (line.empty()) continue;
            out += "\n" + line;
            ++lines;
        }
        return out;
    }

    // Waits for one of: the report pipe can take more (when `forWriting`),
    // the spooler ended, or the wait ran out.  Its messages are read
    // meanwhile.  False when nothing happened within `waitMs`.
    bool waitForSpooler(bool forWriting, int waitMs) {
        struct pollfd fds[2];
        nfds_t count = 0;
        if (forWriting) fds[count++] = {fd_, POLLOUT, 0};
        if (messages_ >= 0) fds[count++] = {messages_, POLLIN, 0};
        if (count == 0) {
            struct timespec pause = {0, 20 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
            return true;
        }
        const int n = ::poll(fds, count, waitMs);
        if (n < 0) return errno == EINTR;
        if (messages_ >= 0) drainMessages();
        return n > 0;
    }

    // What the spooler said on its way out, once it has ended.  A child it
    // left behind may hold its standard error open and talk on without end:
    // the reading stops after a moment all the same.
    void readLastMessages() {
        const long long until = nowMs() + SPOOLER_LAST_WORDS_MS;
        while (messages_ >= 0 && nowMs() < until && waitForSpooler(false, 200)) {
        }
    }

    // Stops a spooler that will not go on; its job is cancelled.
    void stop() {
        if (spooler_ <= 0) return;
        ::kill(spooler_, SIGTERM);
        const long long until = nowMs() + 2000;
        int status = 0;
        while (::waitpid(spooler_, &status, WNOHANG) == 0) {
            if (nowMs() > until) {
                ::kill(spooler_, SIGKILL);
                ::waitpid(spooler_, &status, 0);
                break;
            }
            struct timespec pause = {0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
        spooler_ = -1;
        releasePending(slot_);
        slot_ = -1;
    }

    void closePipes() {
        if (fd_ >= 0) ::close(fd_);
        if (messages_ >= 0) ::close(messages_);
        fd_ = -1;
        messages_ = -1;
    }

    int fd_;
    int messages_;
    pid_t spooler_;
    long long patienceMs_;
    PendingSlot slot_;
    std::string buffer_;
    std::string said_;
    std::optional<Stop> failed_;
};

}  // namespace

Result<OutputPtr> startPrintJob(std::chrono::milliseconds patience) {
    flushScreen();
    int input[2];
    int messages[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return printerFailure("start", std::strerror(errno));
    if (::pipe2(messages, O_CLOEXEC) != 0) {
        const int reason = errno;
        ::close(input[0]);
        ::close(input[1]);
        return printerFailure("start", std::strerror(reason));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    // The spooler's chatter ("request id is ...") would break the screen;
    // what it says on its standard error is kept for when it refuses.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, messages[1], STDERR_FILENO);
    // The spooler is started without a shell and with no argument of ours:
    // nothing typed by the user reaches its command line.
    char program[] = "lp";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(messages[1]);
    if (rc != 0) {
        ::close(input[1]);
        ::close(messages[0]);
        return printerFailure("start", rc == ENOENT ? "the print spooler lp is not on PATH" : std::strerror(rc));
    }
    ::fcntl(input[1], F_SETFL, ::fcntl(input[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(messages[0], F_SETFL, ::fcntl(messages[0], F_GETFL) | O_NONBLOCK);
    auto job = std::make_unique<PrintJob>(input[1], messages[0], pid, patience);
    if (auto failed = job->failedAtOnce()) return *failed;
    return OutputPtr(std::move(job));
}

}  // namespace console
