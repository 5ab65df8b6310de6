/*
 * Wraps the C allocators so that a caller asking for at least one byte gets usable memory back or
 * does not return.
 */
#include "memory.h"

#include <cstdio>
#include <cstdlib>

namespace {
void *checked(void *memory, std::size_t size)
{
    // Null is a legitimate answer to a request for zero bytes.
    if (!memory && size > 0) {
        std::fputs("Out of memory error. Ending program\n", stderr);
        std::exit(1);
    }
    return memory;
}
} // namespace

void *wendrelAlloc(std::size_t size)
{
    return checked(std::malloc(size), size);
}

void *wendrelAllocZeroed(std::size_t size)
{
    return checked(std::calloc(1, size), size);
}

void *wendrelResize(void *memory, std::size_t size)
{
    return checked(std::realloc(memory, size), size);
}
