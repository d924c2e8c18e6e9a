#pragma once
// Counts the C++ allocations a thread makes: linking it replaces the global operator new of the
// binary, so a test that uses it is a binary of its own.

// Counting on this thread starts from zero; stop answers how many allocations it made since.
void start_counting_allocations();
long stop_counting_allocations();

// Counts while alive; count() is what was counted so far.
class CountedAllocations {
public:
    CountedAllocations() { start_counting_allocations(); }
    ~CountedAllocations() { stop(); }
    CountedAllocations(const CountedAllocations&) = delete;
    CountedAllocations& operator=(const CountedAllocations&) = delete;
    long stop();

private:
    bool _running = true;
    long _count = 0;
};
