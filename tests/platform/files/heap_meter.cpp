// This test program's operator new and delete: the C library's allocator, counted by the
// HeapMeter of the calling thread while one runs.
#include "platform/files/heap_meter.h"

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace corvane::testing {
namespace {

// The meter counting this thread's allocations, or null when none runs, in which case Take, Made
// and Freed do nothing. Meters nest: each constructor keeps the one before it in outer_ and its
// destructor puts that one back.
thread_local HeapMeter* running = nullptr;

// The running meter is asked before malloc, so a refused request never reaches the C library and
// comes back as null. A zero-byte request is made as one byte. The meter is charged with
// malloc_usable_size rather than the bytes asked, so that Free takes away exactly what was added.
void* Allocate(size_t bytes, size_t alignment) {
    if (!HeapMeter::Take(bytes)) return nullptr;
    if (bytes == 0) bytes = 1;
    void* p = nullptr;
    // Alignments up to max_align_t (and 0, from the plain forms) are met by malloc; larger ones,
    // from the align_val_t forms, go to posix_memalign.
    if (alignment <= alignof(std::max_align_t)) p = std::malloc(bytes);
    else if (::posix_memalign(&p, alignment, bytes) != 0) p = nullptr;
    if (p) HeapMeter::Made(::malloc_usable_size(p));
    return p;
}

void* AllocateOrThrow(size_t bytes, size_t alignment) {
    void* p = Allocate(bytes, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

// The block's usable size is taken from whichever meter runs now, so a block made before that
// meter started lowers its held_.
void Free(void* p) {
    if (!p) return;
    HeapMeter::Freed(::malloc_usable_size(p));
    std::free(p);
}

}  // namespace

// Meters on one thread must end in the reverse order of their making, or running would point at an
// ended meter.
HeapMeter::HeapMeter(size_t limit) : outer_(running), limit_(static_cast<int64_t>(limit)) { running = this; }

HeapMeter::~HeapMeter() { running = outer_; }

bool HeapMeter::Take(size_t bytes) {
    HeapMeter* m = running;
    // With limit 1000 and 900 held, a request of 100 passes and one of 101 is refused.
    if (!m || static_cast<int64_t>(bytes) <= m->limit_ - m->held_) return true;
    m->refused_ = true;
    // The refused size is capped at INT64_MAX / 2 so that a huge size_t request cannot wrap when
    // it is added to held_.
    m->most_held_ = std::max(m->most_held_, m->held_ + static_cast<int64_t>(std::min<size_t>(bytes, INT64_MAX / 2)));
    return false;
}

void HeapMeter::Made(size_t bytes) {
    HeapMeter* m = running;
    if (!m) return;
    m->held_ += static_cast<int64_t>(bytes);
    m->most_held_ = std::max(m->most_held_, m->held_);
    ++m->blocks_;
}

void HeapMeter::Freed(size_t bytes) {
    if (HeapMeter* m = running) m->held_ -= static_cast<int64_t>(bytes);
}

}  // namespace corvane::testing

using corvane::testing::AllocateOrThrow;
using corvane::testing::Allocate;
using corvane::testing::Free;

// The throwing forms turn a refusal into std::bad_alloc; the nothrow forms hand the null back.
void* operator new(size_t bytes) { return AllocateOrThrow(bytes, 0); }
void* operator new[](size_t bytes) { return AllocateOrThrow(bytes, 0); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes, 0); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes, 0); }
void* operator new(size_t bytes, std::align_val_t a) { return AllocateOrThrow(bytes, static_cast<size_t>(a)); }
void* operator new[](size_t bytes, std::align_val_t a) { return AllocateOrThrow(bytes, static_cast<size_t>(a)); }
void* operator new(size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(bytes, static_cast<size_t>(a));
}
void* operator new[](size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(bytes, static_cast<size_t>(a));
}
// Every delete form goes to Free, which works from the block's usable size, so the size and
// alignment arguments are not needed.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
