// How many allocations went through operator new in this program so far, to show that a
// steady frame makes none.
#pragma once

long AllocationCount();
