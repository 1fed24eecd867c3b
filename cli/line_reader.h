// Lines of standard input read in large blocks: one system call for thousands of lines.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace tallix::cli {

// Splits the bytes of a file descriptor into lines as getline would: a line ends at "\n" or at the
// end of input, may hold any byte (NUL too) and may be of any length.
class Line_Reader {
public:
    // before_wait runs before each read, which may wait for a writer that waits for our answers.
    Line_Reader(int fd, std::function<void()> before_wait);
    ~Line_Reader();
    Line_Reader(const Line_Reader&) = delete;
    Line_Reader& operator=(const Line_Reader&) = delete;

    // Gives the next line without its "\n" and the "\r"s before it; false at the end of input. The
    // line stays valid until the next call.
    bool Next(std::string_view& line);
    // The error number of a read that failed (the input is a folder, say) and so ended the input, else 0.
    int Read_Error() const { return error_; }

private:
    // Reads more after the bytes in hand; false at the end of input or on a read error.
    bool Fill();

    int fd_;
    std::function<void()> before_wait_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;     // the first byte not yet given out
    std::size_t scanned_ = 0;   // bytes from begin_ on known to hold no "\n"
    std::size_t end_ = 0;       // the end of the bytes read
    bool at_end_ = false;
    int error_ = 0;
};

}  // namespace tallix::cli
