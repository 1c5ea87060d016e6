// CGzipReader: reads a gzip file with zlib's inflate, one member after another when
// several are concatenated, or a file without the gzip magic unchanged, through a
// descriptor of its own. Only inflate is linked: no gzip writer, no formatted output.
#pragma once

#include <memory>

#include <zlib.h>

#include "framework/Types.h"

class CGzipReader {
public:
    CGzipReader() = default;
    CGzipReader(const CGzipReader&) = delete;
    CGzipReader& operator=(const CGzipReader&) = delete;
    ~CGzipReader();

    // Both fail when a file is already open. The file's length is the block size of ReadAll.
    bool Open(const char* path);
    // From the start of a file that the caller holds open; the descriptor stays the caller's.
    bool OpenDescriptor(int descriptor);
    // False when nothing was open, when the stream ended cut off or the file would not close.
    bool Close();
    bool IsOpen() const { return m_descriptor >= 0; }
    // Bytes delivered, 0 at the end, -1 on a read or data error (a bad CRC or length included).
    int Read(BYTE* buffer, int length);
    // The whole remaining stream in one new block owned by the caller (delete[]), read in
    // blocks of the file's length; FALSE on an error, a stream cut off or nothing to read.
    BOOL ReadAll(BYTE** content, int* size);

private:
    enum Stage {
        Looking,    // before a member: gzip magic, bytes as they stand, or the end
        Inflating,  // inside a gzip member
        Copying,    // a file without the gzip magic
        Ended,
        Failed,
    };

    bool Start(int descriptor, long long length);
    bool FillInput();
    void LookForMember();
    int Inflate(BYTE* buffer, int length);
    int Copy(BYTE* buffer, int length);

    int m_descriptor = -1;
    int m_nCompressedLength = 0;
    Stage m_stage = Looking;
    // Once a member was read, bytes without the gzip magic after it are ignored, as gzip does.
    bool m_bMemberSeen = false;
    bool m_bCutOff = false;
    bool m_bAtFileEnd = false;
    bool m_bInflateReady = false;
    z_stream m_stream = {};
    std::unique_ptr<BYTE[]> m_pInput;
};
