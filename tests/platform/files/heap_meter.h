#pragma once
// What a piece of work takes of the heap, whatever the machine's speed: while a HeapMeter runs,
// every operator new and delete of its thread in this test program is counted (the program's
// own operator new, heap_meter.cpp): the bytes held at the most and the blocks made. A request
// that would take the bytes held past the meter's limit is refused (std::bad_alloc), so that
// work that makes room for what a crafted file claims fails at once, and never takes the
// machine's memory.
#include <cstddef>
#include <cstdint>

namespace corvane::testing {

class HeapMeter {
public:
    explicit HeapMeter(size_t limit);
    ~HeapMeter();
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;

    // The most bytes held at once since the meter started (a refused request counted as held),
    // blocks freed that were made before it set against it.
    int64_t most_held() const { return most_held_; }
    // The blocks made since it started.
    int64_t blocks() const { return blocks_; }
    // Whether a request was refused for the limit.
    bool refused() const { return refused_; }

    // Called by the program's operator new and delete.
    static bool Take(size_t bytes);
    static void Made(size_t bytes);
    static void Freed(size_t bytes);

private:
    HeapMeter* outer_;  // the meter that ran before this one, running again after it
    int64_t limit_;
    int64_t held_ = 0;
    int64_t most_held_ = 0;
    int64_t blocks_ = 0;
    bool refused_ = false;
};

}  // namespace corvane::testing
