// Reading an archive through a file descriptor that its caller holds open, instead of
// opening the file again by its name: minizip's file functions over the descriptor,
// and the few descriptor calls the reader needs, alike in both builds.
#pragma once

#include <cstddef>

#include <minizip/ioapi.h>

// File functions for unzOpen2_64, whose path argument is then a pointer to the
// descriptor. Each stream minizip opens reads a duplicate of it, so that closing
// the archive leaves the caller's descriptor open.
void FillDescriptorFileFunctions(zlib_filefunc64_def* functions);

// The file's length, or -1.
long long DescriptorLength(int descriptor);
// Up to size bytes from the file's start; the number read.
size_t ReadDescriptorHead(int descriptor, void* buffer, size_t size);
// A duplicate standing at the file's start, for the gzip reader; -1 on failure.
int DuplicateDescriptorAtStart(int descriptor);
// The file opened by name for reading (bytes as they stand); -1 on failure.
int OpenDescriptorForReading(const char* path);
// Up to size bytes from where the descriptor stands: the number read, 0 at the end, -1 on an error.
int ReadFromDescriptor(int descriptor, void* buffer, unsigned size);
// 0 when closed.
int CloseDescriptor(int descriptor);
