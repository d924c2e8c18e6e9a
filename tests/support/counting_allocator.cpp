#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {
// Only the thread that started counting is counted: the frame runs there, and what the loader's
// workers allocate meanwhile is theirs.
thread_local bool counting = false;
long allocations = 0;

void* counted(std::size_t n) {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}

void* counted_or_throw(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

void start_counting_allocations() {
    allocations = 0;
    counting = true;
}

long stop_counting_allocations() {
    counting = false;
    return allocations;
}

long CountedAllocations::stop() {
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
