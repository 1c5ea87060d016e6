// CGzipFile: a CCompressedFile over zlib's gz file functions.
#pragma once

#include <zlib.h>

#include "archive/CompressedFile.h"

class CGzipFile : public CCompressedFile {
public:
    CGzipFile() = default;
    ~CGzipFile() override;

    // mode is ModeWrite or ModeRead; fails when a stream is already open.
    bool Open(const char* path, int mode);
    // For reading, from the start of a file that the caller holds open; the
    // descriptor stays the caller's.
    bool OpenDescriptor(int descriptor);

    bool Close() override;
    bool IsOpen() override;
    bool Write(const BYTE* data, int length) override;
    bool WriteString(const char* text) override;
    int Read(BYTE* buffer, int length) override;
    BOOL ReadAll(BYTE** content, int* size) override;
    int ApplyCompression() override;

private:
    bool IsOpenFor(int mode) const { return m_gzFile != nullptr && m_nOpenMode == mode; }

    gzFile m_gzFile = nullptr;
    int m_nCompressedLength = 0;  // the file's size; the block size of ReadAll
};
