// glibc's allocator stays in charge: these wrappers count, then call its real entry points.
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
// While tracing, each allocation writes its call stack to stderr (for finding the allocations
// of a frame that should make none).
bool gTracing = false;
thread_local bool gInTrace = false;

void Trace() {
    if (!gTracing || gInTrace) return;
    gInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    const char header[] = "--- allocation\n";
    (void)!write(2, header, sizeof header - 1);
    backtrace_symbols_fd(frames, n, 2);
    gInTrace = false;
}
}  // namespace

#if !defined(__SANITIZE_ADDRESS__)

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) noexcept {
    __libc_free(pointer);
}
}

#endif

namespace benchsupport {

std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void SetAllocationTracing(bool on) {
    gTracing = on;
}

bool AllocationCountAvailable() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

}  // namespace benchsupport
