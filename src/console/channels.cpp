#include "console/channels.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cerrno>
#include <cstring>

#include "console/names.hpp"
#include "console/screen.hpp"

extern char** environ;

namespace console {

namespace {

constexpr std::size_t MAX_PATH_TEXT = 4096;
// How long the print spooler may go without taking any of the report, or
// without finishing once it has all of it, before the job is given up.
constexpr int SPOOLER_PATIENCE_MS = 30 * 1000;
// How long what the spooler writes after it ended is still read.
constexpr int SPOOLER_LAST_WORDS_MS = 1000;
// Of the spooler's own messages, this much is kept for the user.
constexpr std::size_t SPOOLER_MESSAGE_LIMIT = 1024;

enum class Kind { Closed, File, Printer, Screen };

struct Channel {
    Kind kind = Kind::Closed;
    Mode mode = Mode::Read;
    int fd = -1;
    pid_t printer = -1;
    int printerMessages = -1;  // the spooler's standard error, read end
    std::string spoolerSaid;   // the first of what it wrote there
    std::string name;
    std::string buffer;       // output not yet written, or input read ahead
    std::size_t readPos = 0;
    bool readEnded = false;
    // A file is written to a private temporary file beside it and renamed
    // over it when complete; the run removes only that file of its own, by
    // the name it created.  Set once the file exists, cleared before the
    // rename, read by the signal handler.
    volatile std::sig_atomic_t ownsTemporary = 0;
    char temporary[MAX_PATH_TEXT] = {};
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

void removeTemporary(Channel& ch) {
    if (ch.ownsTemporary) {
        ch.ownsTemporary = 0;
        ::unlink(ch.temporary);
    }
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

long long nowMs() {
    struct timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Keeps the first of what the spooler writes to its standard error and
// drops the rest, so a spooler that talks without end never stalls on us.
void drainSpoolerMessages(Channel& ch) {
    if (ch.printerMessages < 0) return;
    char data[4096];
    for (;;) {
        const ssize_t n = ::read(ch.printerMessages, data, sizeof data);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) {
                ::close(ch.printerMessages);
                ch.printerMessages = -1;
            }
            return;
        }
        const std::size_t room = SPOOLER_MESSAGE_LIMIT - std::min(SPOOLER_MESSAGE_LIMIT, ch.spoolerSaid.size());
        ch.spoolerSaid.append(data, std::min(room, std::size_t(n)));
    }
}

// The spooler's first two lines of its own, made safe for the screen.
std::string spoolerLines(const Channel& ch) {
    std::string out;
    int lines = 0;
    std::size_t pos = 0;
    while (lines < 2 && pos < ch.spoolerSaid.size()) {
        std::size_t end = ch.spoolerSaid.find('\n', pos);
        if (end == std::string::npos) end = ch.spoolerSaid.size();
        std::string line = printableText(std::string_view(ch.spoolerSaid).substr(pos, end - pos));
        while (!line.empty() && (line.back() == ' ' || line.back() == '?')) line.pop_back();
        pos = end + 1;
        if (line.empty()) continue;
        out += "\n" + line;
        ++lines;
    }
    return out;
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "lp ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "lp was stopped by signal " + std::to_string(WTERMSIG(status));
    return "lp failed";
}

// Stops a spooler that will not go on; its job is cancelled.
void stopSpooler(Channel& ch) {
    if (ch.printer <= 0) return;
    ::kill(ch.printer, SIGTERM);
    const long long until = nowMs() + 2000;
    int status = 0;
    while (::waitpid(ch.printer, &status, WNOHANG) == 0) {
        if (nowMs() > until) {
            ::kill(ch.printer, SIGKILL);
            ::waitpid(ch.printer, &status, 0);
            break;
        }
        struct timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    ch.printer = -1;
}

// Waits for one of: the report pipe can take more (when `forWriting`), the
// spooler ended, or its patience ran out.  Its messages are read meanwhile.
// False when nothing happened within `waitMs`.
bool waitForSpooler(Channel& ch, bool forWriting, int waitMs) {
    struct pollfd fds[2];
    nfds_t count = 0;
    if (forWriting) fds[count++] = {ch.fd, POLLOUT, 0};
    if (ch.printerMessages >= 0) fds[count++] = {ch.printerMessages, POLLIN, 0};
    if (count == 0) {
        struct timespec pause = {0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
        return true;
    }
    const int n = ::poll(fds, count, waitMs);
    if (n < 0) return errno == EINTR;
    if (ch.printerMessages >= 0) drainSpoolerMessages(ch);
    return n > 0;
}

// What the spooler said on its way out, once it has ended.  A child it left
// behind may hold its standard error open and talk on without end: the
// reading stops after a moment all the same.
void readLastMessages(Channel& ch) {
    const long long until = nowMs() + SPOOLER_LAST_WORDS_MS;
    while (ch.printerMessages >= 0 && nowMs() < until && waitForSpooler(ch, false, 200)) {
    }
}

// The whole buffer into the spooler's pipe, without ever waiting on it for
// ever: it must take something at least every SPOOLER_PATIENCE_MS.
bool writeToSpooler(Channel& ch, const char* data, std::size_t size) {
    long long lastProgress = nowMs();
    while (size > 0) {
        const ssize_t n = ::write(ch.fd, data, size);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            lastProgress = nowMs();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) {
            drainSpoolerMessages(ch);
            return fail("write", ch.name, "the print spooler lp stopped reading" + spoolerLines(ch));
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return failErrno("write", ch.name);
        const long long left = lastProgress + SPOOLER_PATIENCE_MS - nowMs();
        if (left <= 0) {
            stopSpooler(ch);
            return fail("write", ch.name,
                        "the print spooler lp took nothing for 30 seconds; the print job is cancelled");
        }
        waitForSpooler(ch, true, int(std::min<long long>(left, 1000)));
    }
    return true;
}

bool flush(Channel& ch) {
    if (ch.kind == Kind::Screen) {
        flushScreen();
        return true;
    }
    if (ch.mode != Mode::Write || ch.fd < 0 || ch.buffer.empty()) return true;
    bool ok;
    if (ch.kind == Kind::Printer) {
        // What the screen says so far is out before the spooler may keep us.
        flushScreen();
        ok = writeToSpooler(ch, ch.buffer.data(), ch.buffer.size());
        ch.buffer.clear();
        return ok;
    }
    ok = writeAllFd(ch.fd, ch.buffer.data(), ch.buffer.size());
    ch.buffer.clear();
    return ok || failErrno("write", ch.name);
}

// Has the spooler already given up (no printer, bad set-up)?  It is given a
// moment to do so before the report is sent to it.
bool printerFailedAtOnce(Channel& ch, int& status) {
    const long long until = nowMs() + 200;
    while (nowMs() < until) {
        if (::waitpid(ch.printer, &status, WNOHANG) == ch.printer) {
            ch.printer = -1;
            readLastMessages(ch);
            return true;
        }
        waitForSpooler(ch, false, 10);
    }
    return false;
}

void closeSpoolerPipes(Channel& ch) {
    if (ch.fd >= 0) ::close(ch.fd);
    if (ch.printerMessages >= 0) ::close(ch.printerMessages);
    ch.fd = -1;
    ch.printerMessages = -1;
}

bool openPrinter(Channel& ch, std::string_view name) {
    flushScreen();
    int input[2];
    int messages[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return failErrno("start", name);
    if (::pipe2(messages, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return failErrno("start", name);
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
    ch.fd = input[1];
    ch.printerMessages = messages[0];
    ::fcntl(ch.fd, F_SETFL, ::fcntl(ch.fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(ch.printerMessages, F_SETFL, ::fcntl(ch.printerMessages, F_GETFL) | O_NONBLOCK);
    if (rc != 0) {
        closeSpoolerPipes(ch);
        return fail("start", name,
                    rc == ENOENT ? "the print spooler lp is not on PATH" : std::strerror(rc));
    }
    ch.printer = pid;
    int status = 0;
    if (printerFailedAtOnce(ch, status)) {
        const std::string said = spoolerLines(ch);
        closeSpoolerPipes(ch);
        return fail("start", name, exitText(status) + said);
    }
    return true;
}

// Hands the end of the report to the spooler and waits, boundedly, for it
// to accept the job.
bool finishPrinting(Channel& ch) {
    bool ok = flush(ch);
    ::close(ch.fd);
    ch.fd = -1;
    int status = 0;
    const long long handedOver = nowMs();
    for (;;) {
        const pid_t done = ::waitpid(ch.printer, &status, WNOHANG);
        if (done == ch.printer) break;
        if (done < 0 && errno != EINTR) {
            ch.printer = -1;
            closeSpoolerPipes(ch);
            return ok;
        }
        if (nowMs() - handedOver > SPOOLER_PATIENCE_MS) {
            stopSpooler(ch);
            closeSpoolerPipes(ch);
            return ok && fail("finish printing on", ch.name,
                              "the print spooler lp did not finish within 30 seconds; the print job is cancelled");
        }
        waitForSpooler(ch, false, 50);
    }
    ch.printer = -1;
    readLastMessages(ch);
    closeSpoolerPipes(ch);
    if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        ok = fail("finish printing on", ch.name, exitText(status) + spoolerLines(ch));
    return ok;
}

// Opening never waits: a named pipe with nobody at its other end would hold
// the run for ever (reading it then finds its end at once; writing to it
// fails).  Reads and writes after the opening wait as usual.  A directory
// opens for reading but is no file: it is refused as such.  -1 with errno
// set on failure; `info` describes what was opened.
int openWithoutWaiting(const std::string& path, int flags, struct stat& info) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    // A regular file read keeps the flag: it changes nothing on a disk, and
    // a file of the kernel's that would block (/proc/kmsg) ends at once.
    const bool readingAFile = (flags & O_ACCMODE) == O_RDONLY && S_ISREG(info.st_mode);
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0 && !readingAFile) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A private temporary file beside the target: a unique name created with
// O_EXCL, so nothing planted under a guessable name (a link, a file of
// someone else's) is ever opened.
bool openTemporary(Channel& ch, const std::string& path, mode_t mode) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Kept short enough for any folder's name limit.
    const std::string pattern =
        folder + (base.size() <= 200 ? base : std::string("cometeph")) + ".new-XXXXXX";
    if (pattern.size() >= MAX_PATH_TEXT) return fail("create", path, std::strerror(ENAMETOOLONG));
    char name[MAX_PATH_TEXT];
    std::memcpy(name, pattern.c_str(), pattern.size() + 1);
    // From the file's creation until the channel knows its name, a signal
    // waits: its clean-up could not find the file otherwise.
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    const int fd = ::mkostemp(name, O_CLOEXEC);
    const int reason = errno;
    if (fd >= 0) {
        std::memcpy(ch.temporary, name, pattern.size() + 1);
        ch.ownsTemporary = 1;
        ch.fd = fd;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
        errno = reason;
        return failErrno("create", path);
    }
    ::fchmod(fd, mode);
    return true;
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
    // The name itself, not what a link there points to.
    struct stat present {};
    if (::lstat(path.c_str(), &present) == 0) {
        if (S_ISDIR(present.st_mode)) return fail("create", name, std::strerror(EISDIR));
        if (S_ISREG(present.st_mode)) {
            // A file its owner made read-only stays as it is.
            if (::access(path.c_str(), W_OK) != 0) return failErrno("create", name);
            return openTemporary(ch, path, present.st_mode & 07777);
        }
        if (!S_ISLNK(present.st_mode)) {
            // A device or named pipe is written in place; never through a
            // link swapped in since the look above.
            const int fd = openWithoutWaiting(path, O_WRONLY | O_NOFOLLOW, info);
            if (fd < 0) return failErrno("create", name);
            if (S_ISREG(info.st_mode)) {
                ::close(fd);
                return openTemporary(ch, path, info.st_mode & 07777);
            }
            ch.fd = fd;
            return true;
        }
        // A link is replaced by the new file, whatever it points to.
    }
    return openTemporary(ch, path, newFileMode());
}

// The completed temporary file takes the target's name.  Signals wait
// meanwhile, so an interrupt removes either the temporary file or nothing.
bool completeFile(Channel& ch) {
    bool ok = true;
    if (::fsync(ch.fd) != 0 && errno != EINVAL && errno != EROFS) ok = failErrno("write", ch.name);
    if (::close(ch.fd) != 0 && ok) ok = failErrno("write", ch.name);
    ch.fd = -1;
    if (!ok) {
        removeTemporary(ch);
        return false;
    }
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    if (::rename(ch.temporary, ch.name.c_str()) != 0) {
        ok = failErrno("rename", ch.name);
        ::unlink(ch.temporary);
    }
    ch.ownsTemporary = 0;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return ok;
}

void reset(Channel& ch) {
    ch.kind = Kind::Closed;
    ch.fd = -1;
    ch.printer = -1;
    ch.printerMessages = -1;
    ch.spoolerSaid.clear();
    ch.name.clear();
    ch.buffer.clear();
    ch.readPos = 0;
    ch.readEnded = false;
    ch.ownsTemporary = 0;
    ch.temporary[0] = '\0';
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
    bool ok;
    if (ch->kind == Kind::Printer) {
        ok = finishPrinting(*ch);
    } else if (ch->ownsTemporary) {
        ok = flush(*ch);
        if (ok) {
            ok = completeFile(*ch);
        } else {
            ::close(ch->fd);
            removeTemporary(*ch);
        }
    } else {
        ok = flush(*ch);
        if (ch->fd >= 0 && ::close(ch->fd) != 0 && ok) ok = failErrno("close", ch->name);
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
    if (ch->buffer.size() >= 8192) return flush(*ch);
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
    // A number too wide for its picture was written in full behind the
    // overflow mark; it reads back as the number.
    if (!raw.empty() && raw[0] == '%') pos = 1;
    Value value;
    if (!detail::readNumberField(raw, pos, type, value) || pos != raw.size()) {
        fail("read", ch->name, "not a number");
        return std::nullopt;
    }
    return value;
}

const ChannelError& lastChannelError() { return error; }

std::string describeError(const ChannelError& e) {
    std::string device = e.name;
    if (e.name == "LPT1:") device = "the printer";
    else if (e.name == "CONS:") device = "the screen";
    else device = "\"" + e.name + "\"";
    return "Cannot " + e.operation + " " + device + ": " + e.reason;
}

void abandonAllChannels() {
    // Kept free of allocation: it also runs from the signal handler.
    for (int n = 1; n <= 5; ++n) {
        Channel& ch = channels[std::size_t(n)];
        // A channel still opening may already own its temporary file.
        if (ch.kind == Kind::Closed && !ch.ownsTemporary) continue;
        if (ch.printer > 0) {
            // Stop the spooler before it sees the end of its input, so no
            // half report is printed.
            ::kill(ch.printer, SIGTERM);
        }
        if (ch.fd >= 0) ::close(ch.fd);
        if (ch.printerMessages >= 0) ::close(ch.printerMessages);
        ch.fd = -1;
        ch.printerMessages = -1;
        removeTemporary(ch);
        ch.printer = -1;
        ch.kind = Kind::Closed;
    }
}

bool nameExists(std::string_view name) {
    if (name.empty()) return false;
    struct stat info {};
    return ::lstat(std::string(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace console
