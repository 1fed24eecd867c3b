// Whether a session file read from disk may be used: the file is untrusted input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tallix {

enum class Session_Verdict {
    Unusable,  // fewer than 58815 bytes, a tag other than "0.08" or a marker other than 1: ignored
    Damaged,   // complete and tagged, but a field holds what no saved session can hold: ignored and kept aside
    Sound,     // Read_Session may take it
};

// Checks the first 58815 bytes: every byte used as an index, a count, a length or a switch (the
// format kind and digits, the option switches, the current line, the degree flag, the last stored
// name, each line's target, stage, texts and tokens, the reserved user-function slots). Fields that
// any value suits (position, caret, values, sets) are left to the store loader, which repairs them.
// When fault is given and the file is damaged, it receives the offset of the first bad byte.
Session_Verdict Check_Session(const std::uint8_t* bytes, std::size_t size, std::size_t* fault = nullptr);

}  // namespace tallix
