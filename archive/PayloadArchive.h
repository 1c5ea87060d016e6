// CPayloadArchive: reads a ZIP, gzip or tar(-in-gzip) archive entry by entry, into memory
// (GetEntry) or piece by piece into a CEntrySink (ReadEntry).
#pragma once

#include <cstdint>
#include <memory>

#include <minizip/unzip.h>

#include "archive/GzipReader.h"
#include "archive/InflateAhead.h"
#include "framework/CString.h"
#include "framework/Types.h"

enum ArchiveType {
    ArchiveNone = 0,   // nothing opened yet
    ArchiveZip = 1,    // ZIP archive
    ArchiveGzip = 2,   // one gzip stream, or any other readable file: exactly one entry
    ArchiveTarGz = 3,  // tar inside a gzip stream, or a plain tar file
};

// Receives one entry from CPayloadArchive::ReadEntry: first what it is, then its bytes in
// order. Either call answers FALSE to stop the read, which then fails.
class CEntrySink {
public:
    virtual ~CEntrySink() = default;
    // Before any data: the name, size and regular-file flag that GetEntry would hand out.
    // IsEntryNameUtf8 already answers for this entry.
    virtual BOOL OnEntryStart(const CString& name, int size, int isFile) = 0;
    // The next 1 to kEntryPieceSize bytes; they stay valid only during the call.
    virtual BOOL OnEntryData(const BYTE* data, int length) = 0;
};

class CPayloadArchive {
public:
    // The largest piece that ReadEntry hands to its sink at once.
    static constexpr int kEntryPieceSize = 64 * 1024;
    // A ZIP entry larger than this is inflated on a second thread, at most
    // CInflateAhead::kPiecesAhead pieces ahead of the sink.
    static constexpr int kInflateAheadFrom = 4 * kEntryPieceSize;

    CPayloadArchive() = default;
    CPayloadArchive(const CPayloadArchive&) = delete;
    CPayloadArchive& operator=(const CPayloadArchive&) = delete;
    ~CPayloadArchive();

    // Decides the type; gzip and tar content is read wholly here. Closes nothing first.
    BOOL Open(const char* path);
    // The same for a file that the caller holds open, read through its descriptor
    // and never opened again by name, so that what is read is what the caller holds.
    // The descriptor stays the caller's; it must stay open until Close.
    BOOL OpenDescriptor(int descriptor);
    // -1 on failure.
    int GetEntryCount();
    // Positions count from 0. The data stays the reader's: for ZIP until the next
    // GetEntry or Close, otherwise until Close. On failure the outputs are untouched.
    // A ZIP entry fails with the unzip text when its name has 260 bytes or more, or when it
    // states a size that its compressed data cannot hold; nothing is allocated for it then.
    BOOL GetEntry(int position, BYTE** data, int* size, int* isFile, CString& name);
    // The entry at position, as GetEntry finds and checks it (same failures, same error
    // texts), handed to sink piece by piece: a ZIP entry is inflated into one buffer of
    // kEntryPieceSize bytes, or, when large, on a second thread into at most
    // CInflateAhead::kPiecesAhead such pieces while the sink starts the entry and takes the
    // pieces before, so that an entry never needs a block of its own size. TRUE when all its bytes reached the sink and, for ZIP, their CRC matched;
    // that check comes after the last piece, so on FALSE the pieces already handed out
    // must be thrown away. When the sink stops the read the error text is left as it was.
    // It leaves what GetEntry handed out valid, and a pass in order steps once per entry.
    BOOL ReadEntry(int position, CEntrySink& sink);
    // Starts inflating a large ZIP entry ahead of its ReadEntry, so that whatever the
    // caller does first (the pause after a file) overlaps the inflate. Changes nothing
    // that can be seen: does nothing for other entries or archives, leaves the error
    // text alone, and any call but ReadEntry at that position stops it first.
    void PrefetchEntry(int position);
    // The entry's name alone, without its data: fails as GetEntry would for a name or a
    // position; IsEntryNameUtf8 then tells of this name.
    BOOL GetEntryName(int position, CString& name);
    // Whether the name that GetEntry or ReadEntry handed out last is UTF-8: a ZIP entry
    // with general-purpose flag bit 11 set. Otherwise the name is in the code page of the
    // tools that made the archive (936). Always FALSE for gzip and tar entries.
    BOOL IsEntryNameUtf8() const { return m_bEntryNameUtf8; }
    // Releases everything but the type; may be called at any time.
    void Close();
    CString GetErrorText() const { return m_strErrorText; }

private:
    BOOL ReadContent();
    void TakeZip(unzFile handle, long long fileLength);
    BOOL OpenOther(int zipLook, bool gzipOpened);
    BOOL StandOnZipEntry(int position, unz_file_info64& info, char* entryName);
    BOOL GetZipEntry(int position, BYTE** data, int* size, int* isFile, CString& name);
    BOOL ReadZipEntry(int position, CEntrySink& sink);
    BOOL FindTarEntry(int position, uint64_t* headerOffset);
    BOOL GetTarEntry(int position, BYTE** data, int* size, int* isFile, CString& name);
    CString TarEntryName(uint64_t offset) const;
    BOOL MakePieceBuffer();
    BOOL StartInflateAhead(int entrySize);
    BOOL ReadAhead(const CString& entryName, int entrySize, CEntrySink& sink);
    void StopPrefetch();
    BOOL SendInPieces(const BYTE* data, int size, CEntrySink& sink);
    BOOL GoToZipEntry(int position);
    bool IsValidTarHeader(uint64_t offset) const;
    uint64_t NextTarHeader(uint64_t offset) const;
    unsigned long TarEntrySize(uint64_t offset) const;

    CGzipReader m_gzipReader;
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
    // ReadEntry's buffer for ZIP, made on first use.
    std::unique_ptr<BYTE[]> m_pPieceBuffer;
    // ReadEntry's thread and pieces for large ZIP entries, made on first use.
    std::unique_ptr<CInflateAhead> m_pAhead;
    // The entry that PrefetchEntry opened and inflates ahead; -1 none.
    int m_nPrefetched = -1;
    int m_nPrefetchedSize = 0;
    CString m_strPrefetchedName;
    BOOL m_bPrefetchedNameUtf8 = FALSE;

    // Where the last GetEntry stood, so that a pass in order steps once per entry; -1 unknown.
    int m_nZipPosition = -1;
    // The first position that a walk over the entries could not reach; -1 none found.
    int m_nZipUnreachable = -1;
    int m_nTarPosition = -1;
    uint64_t m_nTarOffset = 0;
};
