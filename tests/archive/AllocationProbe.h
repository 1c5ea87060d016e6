// The largest block asked of new (std::nothrow) since the last reset: the way the reader
// allocates its blocks, so that a test can tell a refused size claim allocated nothing.
#pragma once

#include <cstddef>

size_t LargestNothrowBlock();
void ResetLargestNothrowBlock();
