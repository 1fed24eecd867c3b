// Gathered output, written in large chunks.
#include "cli/output_buffer.h"

namespace tallix::cli {

Output_Buffer::Output_Buffer(std::FILE* to, bool every_line) : to_(to), every_line_(every_line) {
    text_.reserve(Flush_Size + 1024);
}

Output_Buffer::~Output_Buffer() { Flush(); }

void Output_Buffer::Flush() {
    if (!text_.empty()) std::fwrite(text_.data(), 1, text_.size(), to_);
    text_.clear();
    std::fflush(to_);
}

}  // namespace tallix::cli
