// CCompressedFile: the abstract compressed file stream that CGzipFile implements.
#pragma once

#include "framework/Types.h"

class CCompressedFile {
public:
    // Values of the open mode.
    static constexpr int ModeClosed = 0;
    static constexpr int ModeWrite = 1;
    static constexpr int ModeRead = 2;

    CCompressedFile() = default;
    CCompressedFile(const CCompressedFile&) = delete;
    CCompressedFile& operator=(const CCompressedFile&) = delete;
    virtual ~CCompressedFile() = default;

    // Only records the mode; opens and closes nothing.
    virtual bool SetMode(int mode)
    {
        m_nOpenMode = mode;
        return true;
    }
    virtual bool Close() = 0;
    virtual bool IsOpen() = 0;
    virtual bool Write(const BYTE* data, int length) = 0;
    virtual bool WriteString(const char* text) = 0;
    virtual int Read(BYTE* buffer, int length) = 0;
    // The whole remaining stream in one new block owned by the caller (delete[]).
    virtual BOOL ReadAll(BYTE** content, int* size) = 0;
    virtual int ApplyCompression() = 0;

protected:
    int m_nOpenMode = ModeClosed;
    int m_nCompressionLevel = -1;    // zlib's default level
    int m_nCompressionStrategy = 0;  // zlib's default strategy
};
