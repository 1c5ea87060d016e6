// CGzipFile: a CCompressedFile that writes with zlib's gz file functions and reads
// with CGzipReader. The installer reads through CGzipReader alone, so the writer and
// its deflate stay out of it.
#pragma once

#include <zlib.h>

#include "archive/CompressedFile.h"
#include "archive/GzipReader.h"

class CGzipFile : public CCompressedFile {
public:
    CGzipFile() = default;
    ~CGzipFile() override;

    // mode is ModeWrite or ModeRead; fails when a stream is already open.
    bool Open(const char* path, int mode);

    bool Close() override;
    bool IsOpen() override;
    bool Write(const BYTE* data, int length) override;
    bool WriteString(const char* text) override;
    int Read(BYTE* buffer, int length) override;
    BOOL ReadAll(BYTE** content, int* size) override;
    int ApplyCompression() override;

private:
    gzFile m_gzFile = nullptr;  // the writer
    CGzipReader m_reader;
};
