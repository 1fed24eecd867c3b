// A count of heap allocations, so that a test or a benchmark can show that a path allocates nothing.
// Linking tallix_allocation_counter replaces the global operator new of the executable.
#pragma once

namespace tallix {

// Calls of operator new so far in this process.
long Allocation_Count();

}  // namespace tallix
