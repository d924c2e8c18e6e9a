/*
 * Replaces the binary's global operator new and delete with malloc and free, and adds to one
 * atomic total while counting is on. A flag of the calling thread or one for all threads switches
 * it on; the total is shared, so counts cannot overlap.
 */
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
thread_local bool counting_here = false;
std::atomic<bool> counting_all{false};
std::atomic<long> allocations{0};

void* counted(std::size_t n) {
    if (counting_here || counting_all.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so one byte is asked
    // for.
    return std::malloc(n ? n : 1);
}

void* counted_or_throw(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

void start_counting_allocations(AllocationScope scope) {
    allocations.store(0);
    if (scope == AllocationScope::AllThreads) counting_all.store(true);
    else counting_here = true;
}

long stop_counting_allocations() {
    counting_here = false;
    counting_all.store(false);
    return allocations.load();
}

long CountedAllocations::stop() {
    // Only the first stop reads the total; later calls and the destructor answer the saved count.
    if (_running) {
        _count = stop_counting_allocations();
        _running = false;
    }
    return _count;
}

void* operator new(std::size_t n) { return counted_or_throw(n); }
void* operator new[](std::size_t n) { return counted_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
