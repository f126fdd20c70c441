// Counts every allocation the process makes through operator new, so a benchmark can show
// whether a frame allocates. Linking AllocationCounter.cpp replaces the global operators.
#pragma once

// Allocations made since the program started.
[[nodiscard]] long allocationCount();
