#pragma once

#include <cstddef>

// Allocation that ends the program on exhausted memory: the updater cannot
// go on safely half-way through an update without its buffers.
void *wendrelAlloc(std::size_t size);
void *wendrelAllocZeroed(std::size_t size);
void *wendrelResize(void *memory, std::size_t size);
