#include "tests/archive/AllocationProbe.h"

#include <new>

namespace {

size_t g_largest = 0;

}  // namespace

size_t LargestNothrowBlock()
{
    return g_largest;
}

void ResetLargestNothrowBlock()
{
    g_largest = 0;
}

// Replaces the library's nothrow forms, which do the same around the throwing ones; what they
// hand out is freed by the usual delete and delete[].
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    if (size > g_largest)
        g_largest = size;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    if (size > g_largest)
        g_largest = size;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
