// CPayloadArchive: reads a ZIP, gzip or tar(-in-gzip) archive entry by entry into memory.
#pragma once

#include <cstdint>

#include <minizip/unzip.h>

#include "archive/GzipFile.h"
#include "framework/CString.h"
#include "framework/Types.h"

enum ArchiveType {
    ArchiveNone = 0,   // nothing opened yet
    ArchiveZip = 1,    // ZIP archive
    ArchiveGzip = 2,   // one gzip stream, or any other readable file: exactly one entry
    ArchiveTarGz = 3,  // tar inside a gzip stream, or a plain tar file
};

class CPayloadArchive {
public:
    CPayloadArchive() = default;
    CPayloadArchive(const CPayloadArchive&) = delete;
    CPayloadArchive& operator=(const CPayloadArchive&) = delete;
    ~CPayloadArchive();

    // Decides the type; gzip and tar content is read wholly here. Closes nothing first.
    BOOL Open(const char* path);
    // -1 on failure.
    int GetEntryCount();
    // Positions count from 0. The data stays the reader's: for ZIP until the next
    // GetEntry or Close, otherwise until Close. On failure the outputs are untouched.
    // A ZIP entry fails with the unzip text when its name has 260 bytes or more, or when it
    // states a size that its compressed data cannot hold; nothing is allocated for it then.
    BOOL GetEntry(int position, BYTE** data, int* size, int* isFile, CString& name);
    // Whether the name that the last successful GetEntry handed out is UTF-8: a ZIP entry
    // with general-purpose flag bit 11 set. Otherwise the name is in the code page of the
    // tools that made the archive (936). Always FALSE for gzip and tar entries.
    BOOL IsEntryNameUtf8() const { return m_bEntryNameUtf8; }
    // Releases everything but the type; may be called at any time.
    void Close();
    CString GetErrorText() const { return m_strErrorText; }

private:
    BOOL ReadContent();
    BOOL GetZipEntry(int position, BYTE** data, int* size, int* isFile, CString& name);
    BOOL GetTarEntry(int position, BYTE** data, int* size, int* isFile, CString& name);
    BOOL GoToZipEntry(int position);
    bool IsValidTarHeader(uint64_t offset) const;
    uint64_t NextTarHeader(uint64_t offset) const;
    unsigned long TarEntrySize(uint64_t offset) const;

    CGzipFile m_gzipFile;
    unzFile m_zipHandle = nullptr;
    BYTE* m_pContent = nullptr;
    int m_nContentSize = 0;
    CString m_strErrorText;
    ArchiveType m_nArchiveType = ArchiveNone;
    // A ZIP without entries, which minizip cannot open: counted, never positioned on.
    BOOL m_bEmptyZip = FALSE;
    // The ZIP file's length, which bounds every entry's compressed data; -1 unknown.
    long long m_nZipFileLength = -1;
    BOOL m_bEntryNameUtf8 = FALSE;

    // Where the last GetEntry stood, so that a pass in order steps once per entry; -1 unknown.
    int m_nZipPosition = -1;
    int m_nTarPosition = -1;
    uint64_t m_nTarOffset = 0;
};
