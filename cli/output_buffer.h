// Standard output gathered into large writes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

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

    // Where the next line goes, with room for size bytes (at most Max_Line_Size).
    char* Room(std::size_t size) {
        if (Capacity - used_ < size) Flush();
        return text_.get() + used_;
    }
    // Ends the line written from Room() up to end: writes what was gathered once there is enough.
    void Line_Done(char* end) {
        used_ = static_cast<std::size_t>(end - text_.get());
        if (every_line_ || used_ >= Flush_Size) Flush();
    }
    // Writes everything gathered, through the stream's own buffer too.
    void Flush();
    // The error number of the first write that failed (a full disk, a closed device), else 0.
    int Write_Error() const { return error_; }

    static constexpr std::size_t Max_Line_Size = 16 * 1024;

private:
    static constexpr std::size_t Flush_Size = 32 * 1024;
    static constexpr std::size_t Capacity = Flush_Size + Max_Line_Size;

    std::FILE* to_;
    bool every_line_;
    std::unique_ptr<char[]> text_;
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace tallix::cli
