// WriteAll: writes a block to a file in pieces of bounded size.
#pragma once

#include <windows.h>

#include "framework/Types.h"

// Writes all size bytes, at most 1 MB at a time, so that only that much of a mapped
// source (the payload resource) is touched at once; FALSE when a write fails or falls short.
BOOL WriteAll(HANDLE file, const BYTE* bytes, DWORD size);
