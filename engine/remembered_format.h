// The result format a session remembers, read from its options.
#pragma once

#include "engine/enter.h"
#include "engine/session_file.h"

namespace tallix {

// Fixed Point and Exponential with their digits (brought into 1..18); any other kind byte, including
// one a damaged file holds, reads as Default.
Shown_Format Remembered_Format(const SessionOptions& options);

}  // namespace tallix
