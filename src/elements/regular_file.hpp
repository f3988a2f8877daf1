// A regular file opened for reading as a stream, for the catalogue's files,
// which may be large and are read as they come.
#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace elements {

class RegularFile {
public:
    // The file at `path` when it is a regular file that can be opened;
    // nothing (errno set) for a directory, a device, a pipe or a file that
    // cannot be opened.  What is checked is the descriptor that is read, so
    // a file swapped for a FIFO after a look at its name is never waited
    // on; and the reads never wait, so a file that passes for a regular one
    // but would block (/proc/kmsg) ends at once, as a read that failed.
    static std::unique_ptr<RegularFile> open(const std::string& path);

    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The file's bytes.  A read that fails ends them as the end of the file
    // would; failed() tells the two apart.
    std::istream& stream() { return stream_; }
    bool failed() const { return buffer_.failed(); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd) : fd_(fd) {}
        int fd() const { return fd_; }
        bool failed() const { return failed_; }

    protected:
        int_type underflow() override;

    private:
        int fd_;
        bool failed_ = false;
        char data_[1 << 16];
    };

    explicit RegularFile(int fd) : buffer_(fd), stream_(&buffer_) {}

    Buffer buffer_;
    std::istream stream_;
};

}  // namespace elements
