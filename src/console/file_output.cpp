#include "console/file_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "console/pending_outputs.hpp"
#include "console/write_all.hpp"

namespace console {

namespace {

constexpr std::size_t MAX_PATH_TEXT = 4096;
// Output is held back until this much is waiting.
constexpr std::size_t WRITE_CHUNK = 8192;
// The longest file name a temporary file's name starts from; a longer one
// gives a plain ".cometeph" prefix, so that the hidden name with its suffix
// stays within any folder's limit of 255 bytes.
constexpr std::size_t LONGEST_BASE_KEPT = 200;

Stop failure(std::string_view operation, std::string_view name, int reason) {
    return Stop{cannotLine(operation, name, std::strerror(reason)), 1};
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The permissions a replacement takes from the file it replaces: never the
// set-user-ID or set-group-ID bit, which would make a report run as its
// owner (as root's, when root replaces a user's file).
mode_t keptMode(mode_t mode) { return mode & 07777 & ~mode_t(S_ISUID | S_ISGID); }

// Opening never waits: a named pipe with nobody at its other end would hold
// the run for ever (writing it then fails).  Writes after the opening wait
// as usual.  -1 with errno set on failure; `info` describes what was opened.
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

// Bytes held back and written in chunks; the first failure is kept.
class BufferedFd {
public:
    BufferedFd(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    BufferedFd(const BufferedFd&) = delete;
    BufferedFd& operator=(const BufferedFd&) = delete;

    Status write(std::string_view bytes) {
        if (fd_ < 0) return Stop{cannotLine("write", name_, "the file is already closed"), 1};
        buffer_.append(bytes);
        if (buffer_.size() >= WRITE_CHUNK) return flush();
        return {};
    }
    Status flush() {
        const int reason = writeAllTo(fd_, buffer_.data(), buffer_.size());
        buffer_.clear();
        if (reason != 0) return failure("write", name_, reason);
        return {};
    }
    // Closes the descriptor; a failure is told as a failed `operation`.
    Status close(std::string_view operation) {
        if (fd_ < 0) return {};
        const int rc = ::close(fd_);
        fd_ = -1;
        if (rc != 0) return failure(operation, name_, errno);
        return {};
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    ~BufferedFd() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_;
    std::string name_;
    std::string buffer_;
};

// A device, a pipe or a terminal, written in place.
class InPlaceOutput final : public Output {
public:
    InPlaceOutput(int fd, std::string name) : file_(fd, std::move(name)) {}
    Status write(std::string_view bytes) override { return file_.write(bytes); }
    Status finish() override {
        const Status flushed = file_.flush();
        const Status closed = file_.close("close");
        if (!flushed) return flushed;
        return closed;
    }

private:
    BufferedFd file_;
};

// A regular file, written to a private temporary file beside it.
class ReplacedFile final : public Output {
public:
    ReplacedFile(int fd, std::string name, std::string temporary, PendingSlot slot)
        : file_(fd, std::move(name)), temporary_(std::move(temporary)), slot_(slot) {}
    ~ReplacedFile() override { abandon(); }

    // A failed write abandons the file: nothing half written ever takes
    // the target's name.
    Status write(std::string_view bytes) override {
        if (failed_) return *failed_;
        const Status written = file_.write(bytes);
        if (!written) {
            failed_ = written.stop();
            abandon();
        }
        return written;
    }

    // The completed temporary file takes the target's name.  Signals wait
    // meanwhile, so an interrupt removes either the temporary file or nothing.
    Status finish() override {
        if (failed_) return *failed_;
        Status done = file_.flush();
        if (done && ::fsync(file_.fd()) != 0 && errno != EINVAL && errno != EROFS)
            done = failure("write", file_.name(), errno);
        const Status closed = file_.close("write");
        if (done && !closed) done = closed;
        if (!done) {
            abandon();
            return done;
        }
        const int renamed = withSignalsHeld([&] {
            const int rc = ::rename(temporary_.c_str(), file_.name().c_str());
            const int reason = errno;
            if (rc != 0) ::unlink(temporary_.c_str());
            releasePending(slot_);
            slot_ = -1;
            owns_ = false;
            return rc == 0 ? 0 : reason;
        });
        if (renamed != 0) return failure("rename", file_.name(), renamed);
        return {};
    }

private:
    void abandon() {
        if (!owns_) return;
        (void)file_.close("close");
        withSignalsHeld([&] {
            ::unlink(temporary_.c_str());
            releasePending(slot_);
            return 0;
        });
        slot_ = -1;
        owns_ = false;
    }

    BufferedFd file_;
    std::string temporary_;
    PendingSlot slot_;
    bool owns_ = true;
    std::optional<Stop> failed_;
};

// A private temporary file beside the target: a unique hidden name created
// with O_EXCL, so nothing planted under a guessable name (a link, a file of
// someone else's) is ever opened.
Result<OutputPtr> openReplacement(const std::string& path, mode_t mode) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string pattern =
        folder + "." + (base.size() <= LONGEST_BASE_KEPT ? base : std::string("cometeph")) + ".new-XXXXXX";
    if (pattern.size() >= MAX_PATH_TEXT) return failure("create", path, ENAMETOOLONG);
    std::string name = pattern;
    PendingSlot slot = -1;
    // From the file's creation until the table knows its name, a signal
    // waits: its clean-up could not find the file otherwise.
    const int fd = withSignalsHeld([&] {
        const int created = ::mkostemp(name.data(), O_CLOEXEC);
        const int reason = errno;
        if (created >= 0) slot = holdTemporaryFile(name.c_str());
        errno = reason;
        return created;
    });
    if (fd < 0) return failure("create", path, errno);
    ::fchmod(fd, mode);
    return OutputPtr(std::make_unique<ReplacedFile>(fd, path, std::move(name), slot));
}

// Written in place: a device, a pipe, a terminal, through a link to one if
// `follow`; a regular file found there after all (swapped in since the
// look) is replaced as any regular file.
Result<OutputPtr> openInPlace(const std::string& path, bool follow) {
    struct stat info {};
    const int fd = openWithoutWaiting(path, O_WRONLY | (follow ? 0 : O_NOFOLLOW), info);
    if (fd < 0) return failure("create", path, errno);
    if (S_ISREG(info.st_mode)) {
        ::close(fd);
        return openReplacement(path, keptMode(info.st_mode));
    }
    return OutputPtr(std::make_unique<InPlaceOutput>(fd, path));
}

}  // namespace

Status writeLine(Output& output, std::string_view line) {
    std::string text(line);
    text += "\r\n";
    return output.write(text);
}

std::string cannotLine(std::string_view operation, std::string_view name, std::string_view reason) {
    return "Cannot " + std::string(operation) + " \"" + std::string(name) + "\": " + std::string(reason);
}

Result<OutputPtr> openFileOutput(std::string_view name, LinkToDevice linkToDevice) {
    if (name.empty()) return Stop{cannotLine("open", name, "no file name"), 1};
    const std::string path(name);
    // The name itself, not what a link there points to.
    struct stat present {};
    if (::lstat(path.c_str(), &present) != 0) return openReplacement(path, newFileMode());
    if (S_ISDIR(present.st_mode)) return failure("create", path, EISDIR);
    if (S_ISREG(present.st_mode)) {
        // A file its owner made read-only stays as it is.
        if (::access(path.c_str(), W_OK) != 0) return failure("create", path, errno);
        return openReplacement(path, keptMode(present.st_mode));
    }
    if (!S_ISLNK(present.st_mode)) return openInPlace(path, false);
    struct stat target {};
    // A link that leads nowhere is replaced by the new file.
    // A link to a file is replaced by the new file too: the link, never
    // the file it leads to, which stays as it was.
    if (::stat(path.c_str(), &target) != 0 || S_ISREG(target.st_mode) || linkToDevice == LinkToDevice::Replace)
        return openReplacement(path, newFileMode());
    if (S_ISDIR(target.st_mode)) return failure("create", path, EISDIR);
    return openInPlace(path, true);
}

bool nameExists(std::string_view name) {
    if (name.empty()) return false;
    struct stat info {};
    return ::lstat(std::string(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace console
