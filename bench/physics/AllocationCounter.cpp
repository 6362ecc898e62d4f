// Replaces the global operator new of the benchmark program with a counting one and routes
// Bullet's allocator through a counting malloc.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace {
// Constant-initialized, so allocations made by other static initializers before main are counted
// correctly.
std::atomic<long> gAllocations{0};

// A zero size becomes 1 byte because malloc(0) may return null, which operator new below would
// take for exhausted memory and throw.
void* CountedMalloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* BulletAlloc(size_t size) { return CountedMalloc(size); }
// Frees are not counted: the total only rises, so the difference of two readings is the number of
// blocks taken between them.
void BulletFree(void* p) { std::free(p); }

// Before main, so Bullet's first block is counted too.
const bool gBulletHooked = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);
}  // namespace

long AllocationCount() {
    (void)gBulletHooked;
    return gAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    if (void* p = CountedMalloc(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at 64 become 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// free accepts blocks from both malloc and aligned_alloc, so every delete form can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
