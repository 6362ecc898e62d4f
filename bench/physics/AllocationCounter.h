// How many heap allocations this program has made so far: every operator new, and every block
// Bullet takes through its own allocator (which bypasses operator new). A steady physics step
// should add none.
#pragma once

long AllocationCount();
