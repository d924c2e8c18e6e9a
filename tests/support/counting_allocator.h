#pragma once
// Counts the C++ allocations a thread makes: linking it replaces the global operator new of the
// binary, so a test that uses it is a binary of its own.

// Whose allocations count: the thread that starts counting (the frame's, leaving what the loader's
// workers allocate meanwhile to them), or every thread of the binary.
enum class AllocationScope { ThisThread, AllThreads };

// Counting starts from zero; stop answers how many allocations were made since.
void start_counting_allocations(AllocationScope scope = AllocationScope::ThisThread);
long stop_counting_allocations();

// Counts while alive; stop() ends counting and answers the count.
class CountedAllocations {
public:
    explicit CountedAllocations(AllocationScope scope = AllocationScope::ThisThread) { start_counting_allocations(scope); }
    ~CountedAllocations() { stop(); }
    CountedAllocations(const CountedAllocations&) = delete;
    CountedAllocations& operator=(const CountedAllocations&) = delete;
    long stop();

private:
    bool _running = true;
    long _count = 0;
};
