// Gathered output, written in large chunks.
#include "cli/output_buffer.h"

#include <cerrno>

namespace tallix::cli {

Output_Buffer::Output_Buffer(std::FILE* to, bool every_line)
    : to_(to), every_line_(every_line), text_(new char[Capacity]) {}

Output_Buffer::~Output_Buffer() { Flush(); }

void Output_Buffer::Flush() {
    // The stream is flushed even when nothing was gathered. Only the first failure is kept, as
    // errno or EIO when errno is 0, and the gathered bytes are dropped either way.
    const bool written = (used_ == 0 || std::fwrite(text_.get(), 1, used_, to_) == used_) && std::fflush(to_) == 0;
    if (!written && error_ == 0) error_ = errno != 0 ? errno : EIO;
    used_ = 0;
}

}  // namespace tallix::cli
