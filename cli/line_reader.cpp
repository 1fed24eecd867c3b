// Block reads split into lines, with the buffer grown only for a line longer than it.
#include "cli/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tallix::cli {

namespace {

constexpr std::size_t Block = 64 * 1024;

}  // namespace

Line_Reader::Line_Reader(int fd, std::function<void()> before_wait)
    : fd_(fd), before_wait_(std::move(before_wait)), buffer_(new char[Block]), capacity_(Block) {}

Line_Reader::~Line_Reader() = default;

bool Line_Reader::Next(std::string_view& line) {
    for (;;) {
        const char* from = buffer_.get() + begin_;
        const std::size_t pending = end_ - begin_;
        const void* newline = std::memchr(from + scanned_, '\n', pending - scanned_);
        std::size_t length;
        if (newline != nullptr) {
            length = static_cast<std::size_t>(static_cast<const char*>(newline) - from);
            begin_ += length + 1;
        } else if (!at_end_) {
            scanned_ = pending;
            if (!Fill()) at_end_ = true;
            continue;
        } else if (pending > 0) {
            length = pending;  // the last line has no "\n"
            begin_ = end_;
        } else {
            return false;
        }
        scanned_ = 0;
        while (length > 0 && from[length - 1] == '\r') --length;
        line = std::string_view(from, length);
        return true;
    }
}

bool Line_Reader::Fill() {
    // Keep the unfinished line, at the front of a buffer large enough for it and a block more.
    const std::size_t pending = end_ - begin_;
    if (pending + Block / 2 > capacity_) {
        std::size_t grown = capacity_;
        while (pending + Block / 2 > grown) grown *= 2;
        std::unique_ptr<char[]> larger(new char[grown]);
        std::memcpy(larger.get(), buffer_.get() + begin_, pending);
        buffer_ = std::move(larger);
        capacity_ = grown;
    } else if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, pending);
    }
    begin_ = 0;
    end_ = pending;

    before_wait_();
    for (;;) {
        const ssize_t n = read(fd_, buffer_.get() + end_, capacity_ - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        return false;
    }
}

}  // namespace tallix::cli
