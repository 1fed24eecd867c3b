// The replaced global operator new and delete behind Allocation_Count().
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> Count{0};
}  // namespace

// Out of line, so that the compiler does not pair an inlined malloc with a delete-expression.
[[gnu::noinline]] void* operator new(std::size_t size) {
    Count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tallix {

long Allocation_Count() { return Count.load(std::memory_order_relaxed); }

}  // namespace tallix
