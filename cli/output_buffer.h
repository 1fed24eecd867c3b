// Standard output gathered into large writes.
#pragma once

#include <cstdio>
#include <string>

namespace tallix::cli {

// The text of many result lines, handed to a stream in one write. Whoever writes elsewhere (standard
// error) or waits for input flushes it first, so the order of the output and the answers to a
// waiting writer are as with a write per line.
class Output_Buffer {
public:
    // every_line: hand each line on at once, for a terminal that shows it as it comes.
    Output_Buffer(std::FILE* to, bool every_line);
    ~Output_Buffer();
    Output_Buffer(const Output_Buffer&) = delete;
    Output_Buffer& operator=(const Output_Buffer&) = delete;

    // Where a line is appended; its storage is kept from write to write.
    std::string& Text() { return text_; }
    // Marks the end of a line: writes what was gathered once there is enough of it.
    void Line_Done() {
        if (every_line_ || text_.size() >= Flush_Size) Flush();
    }
    // Writes everything gathered, through the stream's own buffer too.
    void Flush();

private:
    static constexpr std::size_t Flush_Size = 32 * 1024;

    std::FILE* to_;
    bool every_line_;
    std::string text_;
};

}  // namespace tallix::cli
