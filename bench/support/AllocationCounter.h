// Counts heap allocations made by the whole process (malloc, calloc, realloc, and operator new
// through them), so a benchmark can show that a steady layout allocates nothing. Under the
// address sanitizer, which owns malloc, the count stays at zero and Available() is false.
#pragma once

#include <cstdint>

namespace benchsupport {

std::uint64_t AllocationCount();
bool AllocationCountAvailable();
// Each allocation from now on writes its call stack to stderr (off again with false).
void SetAllocationTracing(bool on);

}  // namespace benchsupport
