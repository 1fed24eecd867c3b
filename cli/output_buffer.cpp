// Gathered output, written in large chunks.
#include "cli/output_buffer.h"

namespace tallix::cli {

Output_Buffer::Output_Buffer(std::FILE* to, bool every_line)
    : to_(to), every_line_(every_line), text_(new char[Capacity]) {}

Output_Buffer::~Output_Buffer() { Flush(); }

void Output_Buffer::Flush() {
    if (used_ > 0) std::fwrite(text_.get(), 1, used_, to_);
    used_ = 0;
    std::fflush(to_);
}

}  // namespace tallix::cli
