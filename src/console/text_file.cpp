#include "console/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace console {

std::variant<std::string, FileProblem> readTextFile(std::string_view name) {
    if (name.empty()) return FileProblem{"no file name", true};
    const std::string path(name);
    // Opened and read without waiting: a named pipe with nobody at its
    // other end, or a file that blocks (/proc/kmsg), gives its end at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int reason = errno;
        struct stat info {};
        return FileProblem{std::strerror(reason), ::lstat(path.c_str(), &info) != 0 && errno == ENOENT};
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return FileProblem{std::strerror(EISDIR), false};
    }
    std::string text;
    char data[4096];
    while (text.size() < MAX_TEXT_FILE_BYTES) {
        const ssize_t n = ::read(fd, data, sizeof data);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the end, or nothing more to be had now
        text.append(data, std::size_t(n));
    }
    ::close(fd);
    if (text.size() > MAX_TEXT_FILE_BYTES) text.resize(MAX_TEXT_FILE_BYTES);
    return text;
}

}  // namespace console
