// FileLength: the size of a file by path, as the archive reader's bounds need it.
#pragma once

// The file's length in bytes, or -1 when it cannot be opened for reading.
long long FileLength(const char* path);
