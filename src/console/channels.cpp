#include "console/channels.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "console/screen.hpp"

extern char** environ;

namespace console {

namespace {

constexpr std::size_t MAX_PATH_TEXT = 4096;

enum class Kind { Closed, File, Printer, Screen };

struct Channel {
    Kind kind = Kind::Closed;
    Mode mode = Mode::Read;
    int fd = -1;
    pid_t printer = -1;
    std::string name;
    std::string buffer;       // output not yet written, or input read ahead
    std::size_t readPos = 0;
    bool readEnded = false;
    bool truncatePending = false;  // an existing file is emptied by the first write
    bool createdHere = false;      // the file did not exist before this run opened it
    char path[MAX_PATH_TEXT] = {};  // for removal from a signal handler
};

std::array<Channel, 6> channels;  // 1 to 5 used
ChannelError error;

Channel* slot(int number) {
    if (number < 1 || number > 5) return nullptr;
    return &channels[std::size_t(number)];
}

bool fail(std::string operation, std::string_view name, std::string reason) {
    error = {std::move(operation), std::string(name), std::move(reason)};
    return false;
}

bool failErrno(std::string operation, std::string_view name) {
    return fail(std::move(operation), name, std::strerror(errno));
}

bool writeAllFd(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool flush(Channel& ch) {
    if (ch.kind == Kind::Screen) {
        flushScreen();
        return true;
    }
    if (ch.mode != Mode::Write || ch.fd < 0) return true;
    if (ch.truncatePending) {
        if (::ftruncate(ch.fd, 0) != 0) return failErrno("write", ch.name);
        ch.truncatePending = false;
    }
    if (ch.buffer.empty()) return true;
    const bool ok = writeAllFd(ch.fd, ch.buffer.data(), ch.buffer.size());
    ch.buffer.clear();
    if (!ok) {
        if (ch.kind == Kind::Printer && errno == EPIPE)
            return fail("write", ch.name, "the print spooler lp stopped reading");
        return failErrno("write", ch.name);
    }
    return true;
}

// Has the spooler already given up (no printer, bad set-up)?  It is given a
// moment to do so before the report is sent to it.
bool printerFailedAtOnce(pid_t pid, int& status) {
    for (int i = 0; i < 20; ++i) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        struct timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "lp ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "lp was stopped by signal " + std::to_string(WTERMSIG(status));
    return "lp failed";
}

bool openPrinter(Channel& ch, std::string_view name) {
    int fds[2];
    if (::pipe(fds) != 0) return failErrno("start", name);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The spooler's own chatter ("request id is ...") would break the screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The spooler is started without a shell and with no argument of ours:
    // nothing typed by the user reaches its command line.
    char program[] = "lp";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        return fail("start", name,
                    rc == ENOENT ? "the print spooler lp is not on PATH" : std::strerror(rc));
    }
    int status = 0;
    if (printerFailedAtOnce(pid, status)) {
        ::close(fds[1]);
        return fail("start", name, exitText(status));
    }
    ch.fd = fds[1];
    ch.printer = pid;
    return true;
}

// Opening never waits: a named pipe with nobody at its other end would hold
// the run for ever (reading it then finds its end at once; writing to it
// fails).  Reads and writes after the opening wait as usual.  A directory
// opens for reading but is no file: it is refused as such.  -1 with errno
// set on failure; `info` describes what was opened.
int openWithoutWaiting(const std::string& path, int flags, struct stat& info) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

bool openFile(Channel& ch, std::string_view name, Mode mode) {
    if (name.empty()) return fail("open", name, "no file name");
    const std::string path(name);
    struct stat info {};
    if (mode == Mode::Read) {
        const int fd = openWithoutWaiting(path, O_RDONLY, info);
        if (fd < 0) return failErrno("open", name);
        ch.fd = fd;
        return true;
    }
    struct stat before;
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // An existing file is emptied only when the first line goes to it, so a
    // run that ends before then leaves it as it was.
    const int fd = openWithoutWaiting(path, O_WRONLY | O_CREAT, info);
    if (fd < 0) return failErrno("create", name);
    ch.fd = fd;
    ch.truncatePending = S_ISREG(info.st_mode);
    ch.createdHere = !existed;
    if (ch.createdHere && path.size() < MAX_PATH_TEXT) {
        std::memcpy(ch.path, path.c_str(), path.size() + 1);
    } else {
        ch.path[0] = '\0';
    }
    return true;
}

void reset(Channel& ch) {
    ch.kind = Kind::Closed;
    ch.fd = -1;
    ch.printer = -1;
    ch.name.clear();
    ch.buffer.clear();
    ch.readPos = 0;
    ch.readEnded = false;
    ch.truncatePending = false;
    ch.createdHere = false;
    ch.path[0] = '\0';
}

// One byte of a channel opened for reading; -1 at its end.
int nextByte(Channel& ch) {
    if (ch.readPos >= ch.buffer.size()) {
        if (ch.readEnded || ch.fd < 0) return -1;
        char data[4096];
        ssize_t n;
        do {
            n = ::read(ch.fd, data, sizeof data);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            ch.readEnded = true;
            return -1;
        }
        ch.buffer.assign(data, std::size_t(n));
        ch.readPos = 0;
    }
    return static_cast<unsigned char>(ch.buffer[ch.readPos++]);
}

int peekByte(Channel& ch) {
    const int c = nextByte(ch);
    if (c >= 0) --ch.readPos;
    return c;
}

bool closeOn(int number);

bool openOn(int number, std::string_view name, Mode mode) {
    Channel* ch = slot(number);
    if (!ch) return fail("open", name, "no such channel");
    if (ch->kind != Kind::Closed) closeOn(number);
    reset(*ch);
    ch->mode = mode;
    ch->name = std::string(name);
    // The devices live on their own channels only.  On the file channels a
    // name typed by the user is always a file of that name, so typing
    // "LPT1:" for a report file cannot start the spooler.
    if (number == 3 && name == "CONS:") {
        ch->kind = Kind::Screen;
        return true;
    }
    if (number == 2 && name == "LPT1:") {
        if (mode != Mode::Write) return fail("open", name, "the printer cannot be read");
        if (!openPrinter(*ch, name)) return false;
        ch->kind = Kind::Printer;
        return true;
    }
    if (!openFile(*ch, name, mode)) return false;
    ch->kind = Kind::File;
    return true;
}

bool closeOn(int number) {
    Channel* ch = slot(number);
    if (!ch || ch->kind == Kind::Closed) return true;
    bool ok = flush(*ch);
    const std::string name = ch->name;
    if (ch->fd >= 0 && ::close(ch->fd) != 0 && ok) ok = failErrno("close", name);
    if (ch->kind == Kind::Printer && ch->printer > 0) {
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(ch->printer, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (ok && done == ch->printer && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            ok = fail("finish printing on", name, exitText(status));
    }
    reset(*ch);
    return ok;
}

bool closeAllOn() {
    bool ok = true;
    for (int n = 1; n <= 5; ++n) {
        const bool closed = closeOn(n);
        ok = ok && closed;
    }
    return ok;
}

bool printOn(int number, std::string_view text, bool endLine) {
    Channel* ch = slot(number);
    if (!ch || ch->kind == Kind::Closed) return fail("write", "channel " + std::to_string(number), "channel not open");
    if (ch->mode != Mode::Write) return fail("write", ch->name, "opened for reading");
    if (ch->kind == Kind::Screen) {
        print(text);
        if (endLine) print("\n");
        return true;
    }
    ch->buffer.append(text);
    if (endLine) ch->buffer.append("\r\n");
    if (ch->buffer.size() >= 8192 || ch->truncatePending) return flush(*ch);
    return true;
}

// The channel operations above report a failure as false and leave its
// reason here; the public ones below hand it over with the result.
Status statusOf(bool ok) {
    if (ok) return {};
    return Stop{describeError(error), 1};
}

}  // namespace

Status openChannel(int number, std::string_view name, Mode mode) { return statusOf(openOn(number, name, mode)); }
Status closeChannel(int number) { return statusOf(closeOn(number)); }
Status closeAllChannels() { return statusOf(closeAllOn()); }

bool isOpen(int number) {
    const Channel* ch = slot(number);
    return ch && ch->kind != Kind::Closed;
}
Status printItems(int number, std::string_view text, bool endLine) { return statusOf(printOn(number, text, endLine)); }
Status writeRecord(int number, const std::vector<Value>& items) {
    return statusOf(printOn(number, recordText(items), true));
}

namespace detail {
std::string readTextField(std::string_view line, std::size_t& pos, bool skipLineEnds);
bool readNumberField(std::string_view line, std::size_t& pos, ValueType type, Value& out);
}  // namespace detail

std::optional<Value> readItem(int number, ValueType type) {
    Channel* ch = slot(number);
    if (!ch || ch->kind != Kind::File || ch->mode != Mode::Read) {
        fail("read", ch ? ch->name : "", "channel not open for reading");
        return std::nullopt;
    }
    // Blanks and line ends before an item are skipped.  A file that runs on
    // for ever without an item or a separator (a device, a pipe) is a failed
    // read, not a hang.
    constexpr std::size_t MAX_ITEM_SCAN = 65536;
    std::size_t scanned = 0;
    int c;
    while ((c = peekByte(*ch)) == ' ' || c == '\t' || c == '\r' || c == '\n') {
        nextByte(*ch);
        if (++scanned > MAX_ITEM_SCAN) {
            fail("read", ch->name, "no item");
            return std::nullopt;
        }
    }
    if (c < 0) {
        fail("read", ch->name, "end of file");
        return std::nullopt;
    }
    // The item's raw text runs to the next comma or line end; a quoted text
    // item may hold commas.
    std::string raw;
    bool inQuotes = false;
    while ((c = nextByte(*ch)) >= 0) {
        if (c == '"' && type == ValueType::Text && (raw.empty() || inQuotes)) {
            inQuotes = !inQuotes;
            raw += char(c);
            continue;
        }
        if (!inQuotes && (c == ',' || c == '\n' || c == '\r')) {
            if (c == '\r' && peekByte(*ch) == '\n') nextByte(*ch);
            break;
        }
        if (raw.size() >= MAX_ITEM_SCAN) {
            fail("read", ch->name, "item too long");
            return std::nullopt;
        }
        raw += char(c);
    }
    std::size_t pos = 0;
    if (type == ValueType::Text) {
        // Whatever follows a closing quote before the separator is dropped.
        return Value(detail::readTextField(raw, pos, false));
    }
    Value value;
    if (!detail::readNumberField(raw, pos, type, value) || pos != raw.size()) {
        fail("read", ch->name, "not a number");
        return std::nullopt;
    }
    return value;
}

std::string describeError(const ChannelError& e) {
    std::string device = e.name;
    if (e.name == "LPT1:") device = "the printer";
    else if (e.name == "CONS:") device = "the screen";
    else device = "\"" + e.name + "\"";
    return "Cannot " + e.operation + " " + device + ": " + e.reason;
}

void abandonAllChannels() {
    // Kept free of allocation: it also runs from the interrupt handler.
    for (int n = 1; n <= 5; ++n) {
        Channel& ch = channels[std::size_t(n)];
        if (ch.kind == Kind::Closed) continue;
        if (ch.printer > 0) {
            // Stop the spooler before it sees the end of its input, so no
            // half report is printed.
            ::kill(ch.printer, SIGTERM);
        }
        if (ch.fd >= 0) ::close(ch.fd);
        ch.fd = -1;
        if (ch.createdHere && ch.path[0] != '\0') ::unlink(ch.path);
        ch.createdHere = false;
        ch.printer = -1;
        ch.kind = Kind::Closed;
    }
}

}  // namespace console
