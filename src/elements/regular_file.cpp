#include "elements/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace elements {

std::unique_ptr<RegularFile> RegularFile::open(const std::string& path) {
    // O_NONBLOCK stays: it changes nothing for a file on a disk, and it is
    // what keeps a file of the kernel's from holding the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = reason;
        return nullptr;
    }
    return std::unique_ptr<RegularFile>(new RegularFile(fd));
}

RegularFile::~RegularFile() { ::close(buffer_.fd()); }

RegularFile::Buffer::int_type RegularFile::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n = 0;
    do {
        n = ::read(fd_, data_, sizeof data_);
    } while (n < 0 && errno == EINTR);
    // A failed read (EAGAIN from a file that would block) ends the bytes.
    if (n < 0) failed_ = true;
    if (n <= 0) return traits_type::eof();
    setg(data_, data_, data_ + n);
    return traits_type::to_int_type(*gptr());
}

}  // namespace elements
