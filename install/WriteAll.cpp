#include "install/WriteAll.h"

// Larger writes would have Windows lock all their pages at once, which it may refuse.
static const DWORD kLargestWrite = 1024 * 1024;

BOOL WriteAll(HANDLE file, const BYTE* bytes, DWORD size)
{
    while (size > 0) {
        DWORD piece = size < kLargestWrite ? size : kLargestWrite, written = 0;
        if (!::WriteFile(file, bytes, piece, &written, nullptr) || written != piece) return FALSE;
        bytes += piece;
        size -= piece;
    }
    return TRUE;
}
