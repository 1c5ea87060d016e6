#include "archive/PayloadArchive.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "archive/DescriptorStream.h"
#include "archive/FileLength.h"

namespace {

const char kNotOpenedText[] = "Archive not opened";
const char kUnknownTypeText[] = "Could not determine archive type !";
const char kGzipReadText[] = "Could not read data from gzip archive !";
const char kZipCountText[] = "Could not get files from the archive !";
const char kZipPositionText[] = "Could not get file at the specified position from the archive !";
const char kZipUnzipText[] = "Could not unzip file at the specified position from the archive !";
const char kTarPositionText[] = "Invalid file position !";

const char kGzipEntryName[] = "unknown";

// A name of this many bytes or more does not fit; it is refused, never cut.
const int kZipNameBuffer = 260;
// General-purpose flag bit 11: the entry's name (and comment) is UTF-8.
const uLong kZipUtf8NameFlag = 1u << 11;
// Deflate gives at most 258 bytes for the two bits of a match: 1,032 per compressed byte.
const ZPOS64_T kMaxDeflateRatio = 1032;
// An entry's block holds its data, a zero byte behind it and some spare bytes.
const int kZipBlockSlack = 10;

// The parts of a ustar header that are read.
const int kTarBlock = 512;
const int kTarNameOffset = 0;
const int kTarNameWidth = 100;
const int kTarSizeOffset = 124;
const int kTarSizeWidth = 12;
const int kTarChecksumOffset = 148;
const int kTarChecksumWidth = 8;
const int kTarTypeOffset = 156;

// A numeric tar field: leading white space skipped, octal digits up to the first other
// character, never beyond the field.
unsigned long OctalField(const BYTE* field, int width)
{
    char text[kTarSizeWidth + 1];
    int skip = 0;
    while (skip < width && isspace(field[skip]))
        ++skip;
    memcpy(text, field + skip, static_cast<size_t>(width - skip));
    text[width - skip] = '\0';
    return strtoul(text, nullptr, 8);
}

// Whether the entry's stated size fits what its compressed data can hold, which itself lies
// inside the file: checked before a block of that size is allocated.
bool SizeFitsData(const unz_file_info64& info, long long fileLength)
{
    if (fileLength < 0 || info.compressed_size > static_cast<ZPOS64_T>(fileLength))
        return false;
    switch (info.compression_method) {
    case 0:
        return info.uncompressed_size <= info.compressed_size;
    case Z_DEFLATED:
        return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio;
    default:
        return false;  // no other method can be read
    }
}

// What a file that minizip cannot open looks like from its first bytes.
enum ZipLook { NotZip, EmptyZip, DamagedZip };

// minizip never finds an end record at offset 0, so an archive without entries
// (nothing but that record) fails to open; and a ZIP whose end record is cut off
// would otherwise pass for a plain file.
const size_t kEndRecordSize = 22;

// The file's first bytes (read of them), and whether nothing follows them.
ZipLook LookAtZipHead(const unsigned char* head, size_t read, bool atEnd)
{
    if (read < 4 || head[0] != 'P' || head[1] != 'K')
        return NotZip;
    if (head[2] == 3 && head[3] == 4)
        return DamagedZip;
    if (head[2] != 5 || head[3] != 6)
        return NotZip;
    bool noEntries = read == kEndRecordSize && (head[8] | head[9] | head[10] | head[11]) == 0;
    bool noComment = (head[20] | head[21]) == 0;
    return noEntries && noComment && atEnd ? EmptyZip : DamagedZip;
}

ZipLook LookAtZipSignature(const char* path)
{
    unsigned char head[kEndRecordSize] = {};
    FILE* file = path != nullptr ? fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return NotZip;
    size_t read = fread(head, 1, sizeof(head), file);
    bool atEnd = fgetc(file) == EOF;
    fclose(file);
    return LookAtZipHead(head, read, atEnd);
}

}  // namespace

CPayloadArchive::~CPayloadArchive()
{
    Close();
}

BOOL CPayloadArchive::Open(const char* path)
{
    // A prefetch of the archive open until now reads through its handle.
    StopPrefetch();
    unzFile handle = path != nullptr ? unzOpen(path) : nullptr;
    if (handle != nullptr) {
        TakeZip(handle, FileLength(path));
        return TRUE;
    }
    ZipLook look = LookAtZipSignature(path);
    return OpenOther(look, look == NotZip && m_gzipReader.Open(path));
}

BOOL CPayloadArchive::OpenDescriptor(int descriptor)
{
    StopPrefetch();
    if (descriptor < 0) {
        m_strErrorText = kUnknownTypeText;
        return FALSE;
    }
    zlib_filefunc64_def functions;
    FillDescriptorFileFunctions(&functions);
    unzFile handle = unzOpen2_64(&descriptor, &functions);
    if (handle != nullptr) {
        TakeZip(handle, DescriptorLength(descriptor));
        return TRUE;
    }
    unsigned char head[kEndRecordSize] = {};
    size_t read = ReadDescriptorHead(descriptor, head, sizeof head);
    ZipLook look = LookAtZipHead(head, read, DescriptorLength(descriptor) == static_cast<long long>(read));
    return OpenOther(look, look == NotZip && m_gzipReader.OpenDescriptor(descriptor));
}

void CPayloadArchive::TakeZip(unzFile handle, long long fileLength)
{
    // Only a second Open without Close gets here with a handle; the older one would leak.
    if (m_zipHandle != nullptr)
        unzClose(m_zipHandle);
    m_zipHandle = handle;
    m_nZipFileLength = fileLength;
    m_nZipPosition = -1;
    m_nZipUnreachable = -1;
    m_nArchiveType = ArchiveZip;
}

// A file that minizip could not open: an empty or damaged ZIP, or else gzip or tar
// when the gzip stream could be opened on it.
BOOL CPayloadArchive::OpenOther(int zipLook, bool gzipOpened)
{
    switch (static_cast<ZipLook>(zipLook)) {
    case EmptyZip:
        m_bEmptyZip = TRUE;
        m_nArchiveType = ArchiveZip;
        return TRUE;
    case DamagedZip:
        m_strErrorText = kUnknownTypeText;
        return FALSE;
    case NotZip:
        break;
    }

    if (!gzipOpened) {
        m_strErrorText = kUnknownTypeText;
        return FALSE;
    }
    if (!ReadContent())
        return FALSE;
    m_nTarPosition = -1;
    m_nArchiveType = IsValidTarHeader(0) ? ArchiveTarGz : ArchiveGzip;
    return TRUE;
}

int CPayloadArchive::GetEntryCount()
{
    switch (m_nArchiveType) {
    case ArchiveZip: {
        if (m_bEmptyZip)
            return 0;
        if (m_zipHandle == nullptr)
            return -1;
        // The handle is the prefetching thread's until it stops.
        StopPrefetch();
        unz_global_info64 info;
        if (unzGetGlobalInfo64(m_zipHandle, &info) != UNZ_OK || info.number_entry > INT_MAX) {
            m_strErrorText = kZipCountText;
            return -1;
        }
        return static_cast<int>(info.number_entry);
    }
    case ArchiveGzip:
        return 1;
    case ArchiveTarGz: {
        if (!ReadContent())
            return -1;
        int count = 0;
        for (uint64_t offset = 0; IsValidTarHeader(offset); offset = NextTarHeader(offset))
            ++count;
        return count;
    }
    case ArchiveNone:
        break;
    }
    m_strErrorText = kNotOpenedText;
    return -1;
}

BOOL CPayloadArchive::GetEntry(int position, BYTE** data, int* size, int* isFile, CString& name)
{
    switch (m_nArchiveType) {
    case ArchiveZip:
        return GetZipEntry(position, data, size, isFile, name);
    case ArchiveGzip:
        if (!ReadContent())
            return FALSE;
        *data = m_pContent;
        *size = m_nContentSize;
        *isFile = 1;
        name = kGzipEntryName;
        m_bEntryNameUtf8 = FALSE;
        return TRUE;
    case ArchiveTarGz:
        if (!ReadContent())
            return FALSE;
        return GetTarEntry(position, data, size, isFile, name);
    case ArchiveNone:
        break;
    }
    m_strErrorText = kNotOpenedText;
    return FALSE;
}

void CPayloadArchive::Close()
{
    StopPrefetch();
    if (m_zipHandle != nullptr) {
        unzClose(m_zipHandle);
        m_zipHandle = nullptr;
    }
    m_gzipReader.Close();
    delete[] m_pContent;
    m_pContent = nullptr;
    m_nContentSize = 0;
    m_strErrorText.Empty();
    m_nZipPosition = -1;
    m_nZipUnreachable = -1;
    m_nTarPosition = -1;
    m_bEmptyZip = FALSE;
    m_bEntryNameUtf8 = FALSE;
    m_nZipFileLength = -1;
}

// The gzip stream's whole content, read once.
BOOL CPayloadArchive::ReadContent()
{
    if (m_pContent != nullptr)
        return TRUE;
    if (m_gzipReader.ReadAll(&m_pContent, &m_nContentSize) && m_pContent != nullptr)
        return TRUE;
    m_strErrorText = kGzipReadText;
    return FALSE;
}

// Stands minizip on the entry: one step from the entry before it, else a walk from the first.
// A negative position stands on the first entry.
BOOL CPayloadArchive::GoToZipEntry(int position)
{
    int target = position > 0 ? position : 0;
    // minizip steps over the same headers every time: from a position that a walk could not
    // reach on, every walk fails the same way, so it is not walked again.
    if (m_nZipUnreachable >= 0 && target >= m_nZipUnreachable) {
        m_nZipPosition = -1;
        return FALSE;
    }
    int result;
    int reached;
    if (position >= 0 && position == m_nZipPosition) {
        result = UNZ_OK;
        reached = position;
    } else if (position > 0 && position == m_nZipPosition + 1) {
        result = unzGoToNextFile(m_zipHandle);
        reached = position;
    } else {
        result = unzGoToFirstFile(m_zipHandle);
        reached = 0;
        while (reached < target && result == UNZ_OK) {
            result = unzGoToNextFile(m_zipHandle);
            ++reached;
        }
    }
    if (result != UNZ_OK) {
        m_nZipUnreachable = reached;
        m_nZipPosition = -1;
        return FALSE;
    }
    m_nZipPosition = target;
    return TRUE;
}

// Stands on the entry and reads its name and sizes: what both ways of fetching it check first.
BOOL CPayloadArchive::GetEntryName(int position, CString& name)
{
    BYTE* data = nullptr;
    int size = 0, isFile = 0;
    switch (m_nArchiveType) {
    case ArchiveZip: {
        unz_file_info64 info;
        char entryName[kZipNameBuffer];
        if (!StandOnZipEntry(position, info, entryName))
            return FALSE;
        name = entryName;
        m_bEntryNameUtf8 = (info.flag & kZipUtf8NameFlag) != 0 ? TRUE : FALSE;
        return TRUE;
    }
    case ArchiveGzip:
    case ArchiveTarGz:
        // Both hold their whole content in memory already: nothing is read again.
        return GetEntry(position, &data, &size, &isFile, name);
    case ArchiveNone:
        break;
    }
    m_strErrorText = kNotOpenedText;
    return FALSE;
}

BOOL CPayloadArchive::StandOnZipEntry(int position, unz_file_info64& info, char* entryName)
{
    StopPrefetch();
    if (m_bEmptyZip) {
        m_strErrorText = kZipPositionText;
        return FALSE;
    }
    if (m_zipHandle == nullptr)
        return FALSE;
    if (!GoToZipEntry(position)
        || unzGetCurrentFileInfo64(m_zipHandle, &info, entryName, kZipNameBuffer, nullptr, 0, nullptr,
                                   0) != UNZ_OK) {
        m_strErrorText = kZipPositionText;
        return FALSE;
    }
    if (info.size_filename >= static_cast<uLong>(kZipNameBuffer)
        || info.uncompressed_size > static_cast<ZPOS64_T>(INT_MAX - kZipBlockSlack)
        || !SizeFitsData(info, m_nZipFileLength)) {
        m_strErrorText = kZipUnzipText;
        return FALSE;
    }
    return TRUE;
}

BOOL CPayloadArchive::GetZipEntry(int position, BYTE** data, int* size, int* isFile, CString& name)
{
    unz_file_info64 info;
    char entryName[kZipNameBuffer];
    if (!StandOnZipEntry(position, info, entryName))
        return FALSE;

    delete[] m_pContent;
    m_pContent = nullptr;
    int entrySize = static_cast<int>(info.uncompressed_size);
    m_pContent = new (std::nothrow) BYTE[entrySize + kZipBlockSlack];
    if (m_pContent == nullptr || position < 0 || unzOpenCurrentFile(m_zipHandle) != UNZ_OK) {
        m_strErrorText = kZipUnzipText;
        return FALSE;
    }
    int got = unzReadCurrentFile(m_zipHandle, m_pContent, static_cast<unsigned>(entrySize));
    // Closing is where minizip reports a CRC that does not match the bytes read.
    int closed = unzCloseCurrentFile(m_zipHandle);
    if (got != entrySize || closed != UNZ_OK) {
        m_strErrorText = kZipUnzipText;
        return FALSE;
    }
    m_pContent[entrySize] = 0;
    *data = m_pContent;
    *size = entrySize;
    *isFile = 1;
    name = entryName;
    m_bEntryNameUtf8 = (info.flag & kZipUtf8NameFlag) != 0 ? TRUE : FALSE;
    return TRUE;
}

// Inflates into the piece buffer, one piece at a time; the CRC is checked after the last one.
BOOL CPayloadArchive::ReadZipEntry(int position, CEntrySink& sink)
{
    if (m_nPrefetched >= 0 && m_nPrefetched == position) {
        m_nPrefetched = -1;
        m_bEntryNameUtf8 = m_bPrefetchedNameUtf8;
        return ReadAhead(m_strPrefetchedName, m_nPrefetchedSize, sink);
    }
    unz_file_info64 info;
    char entryName[kZipNameBuffer];
    if (!StandOnZipEntry(position, info, entryName))
        return FALSE;
    if (!MakePieceBuffer() || position < 0 || unzOpenCurrentFile(m_zipHandle) != UNZ_OK) {
        m_strErrorText = kZipUnzipText;
        return FALSE;
    }
    int entrySize = static_cast<int>(info.uncompressed_size);
    m_bEntryNameUtf8 = (info.flag & kZipUtf8NameFlag) != 0 ? TRUE : FALSE;
    if (entrySize > kInflateAheadFrom && StartInflateAhead(entrySize))
        return ReadAhead(CString(entryName), entrySize, sink);
    if (!sink.OnEntryStart(CString(entryName), entrySize, 1)) {
        unzCloseCurrentFile(m_zipHandle);
        return FALSE;
    }
    for (int remaining = entrySize; remaining > 0;) {
        int want = remaining < kEntryPieceSize ? remaining : kEntryPieceSize;
        int got = unzReadCurrentFile(m_zipHandle, m_pPieceBuffer.get(), static_cast<unsigned>(want));
        if (got <= 0) {
            unzCloseCurrentFile(m_zipHandle);
            m_strErrorText = kZipUnzipText;
            return FALSE;
        }
        if (!sink.OnEntryData(m_pPieceBuffer.get(), got)) {
            unzCloseCurrentFile(m_zipHandle);
            return FALSE;
        }
        remaining -= got;
    }
    if (unzCloseCurrentFile(m_zipHandle) != UNZ_OK) {
        m_strErrorText = kZipUnzipText;
        return FALSE;
    }
    return TRUE;
}

BOOL CPayloadArchive::StartInflateAhead(int entrySize)
{
    if (!m_pAhead)
        m_pAhead.reset(new (std::nothrow) CInflateAhead(kEntryPieceSize));
    return m_pAhead && m_pAhead->Start(m_zipHandle, entrySize);
}

// The entry open on the zip handle, inflated ahead while the sink starts it and takes
// the pieces; the zip handle is the inflating thread's until Finish.
BOOL CPayloadArchive::ReadAhead(const CString& entryName, int entrySize, CEntrySink& sink)
{
    BOOL taken = sink.OnEntryStart(entryName, entrySize, 1);
    const BYTE* piece = nullptr;
    int length = 0;
    while (taken && m_pAhead->Next(&piece, &length)) {
        taken = sink.OnEntryData(piece, length);
        m_pAhead->Release();
    }
    BOOL inflated = m_pAhead->Finish();
    // Closing is where minizip reports a CRC that does not match the bytes read.
    int closed = unzCloseCurrentFile(m_zipHandle);
    if (!taken)
        return FALSE;
    if (!inflated || closed != UNZ_OK) {
        m_strErrorText = kZipUnzipText;
        return FALSE;
    }
    return TRUE;
}

void CPayloadArchive::PrefetchEntry(int position)
{
    if (m_nArchiveType != ArchiveZip || m_nPrefetched >= 0 || position < 0)
        return;
    const CString errorText = m_strErrorText;
    unz_file_info64 info;
    char entryName[kZipNameBuffer];
    BOOL found = StandOnZipEntry(position, info, entryName);
    m_strErrorText = errorText;
    // An entry that fails here fails in its ReadEntry, as it would without this.
    if (!found)
        return;
    const int entrySize = static_cast<int>(info.uncompressed_size);
    if (entrySize <= kInflateAheadFrom || unzOpenCurrentFile(m_zipHandle) != UNZ_OK)
        return;
    if (!StartInflateAhead(entrySize)) {
        unzCloseCurrentFile(m_zipHandle);
        return;
    }
    m_nPrefetched = position;
    m_nPrefetchedSize = entrySize;
    m_strPrefetchedName = entryName;
    m_bPrefetchedNameUtf8 = (info.flag & kZipUtf8NameFlag) != 0 ? TRUE : FALSE;
}

// A prefetched entry that is not read after all is closed unread.
void CPayloadArchive::StopPrefetch()
{
    if (m_nPrefetched < 0)
        return;
    m_nPrefetched = -1;
    m_pAhead->Finish();
    unzCloseCurrentFile(m_zipHandle);
}

BOOL CPayloadArchive::MakePieceBuffer()
{
    if (!m_pPieceBuffer)
        m_pPieceBuffer.reset(new (std::nothrow) BYTE[kEntryPieceSize]);
    return m_pPieceBuffer != nullptr;
}

// Hands out bytes that are already in memory in pieces, as the ZIP read does.
BOOL CPayloadArchive::SendInPieces(const BYTE* data, int size, CEntrySink& sink)
{
    for (int at = 0; at < size;) {
        int length = size - at < kEntryPieceSize ? size - at : kEntryPieceSize;
        if (!sink.OnEntryData(data + at, length))
            return FALSE;
        at += length;
    }
    return TRUE;
}

bool CPayloadArchive::IsValidTarHeader(uint64_t offset) const
{
    if (m_pContent == nullptr || offset + kTarBlock > static_cast<uint64_t>(m_nContentSize))
        return false;
    const BYTE* header = m_pContent + offset;
    unsigned long sum = 0;
    for (int at = 0; at < kTarBlock; ++at) {
        bool inChecksum = at >= kTarChecksumOffset && at < kTarChecksumOffset + kTarChecksumWidth;
        sum += inChecksum ? ' ' : header[at];
    }
    return sum == OctalField(header + kTarChecksumOffset, kTarChecksumWidth);
}

unsigned long CPayloadArchive::TarEntrySize(uint64_t offset) const
{
    return OctalField(m_pContent + offset + kTarSizeOffset, kTarSizeWidth);
}

// The offset of the header after the valid one at offset; past the content when its size
// field reaches beyond the content, so that no size can overflow the offset.
uint64_t CPayloadArchive::NextTarHeader(uint64_t offset) const
{
    uint64_t dataStart = offset + kTarBlock;
    uint64_t room = static_cast<uint64_t>(m_nContentSize) - dataStart;
    unsigned long size = TarEntrySize(offset);
    if (size > room)
        return static_cast<uint64_t>(m_nContentSize) + 1;
    return dataStart + (size + kTarBlock - 1) / kTarBlock * kTarBlock;
}

// Walks over position headers, from the last one reached when it lies just before, to the
// valid header of an entry whose data lies inside content.
BOOL CPayloadArchive::FindTarEntry(int position, uint64_t* headerOffset)
{
    uint64_t offset = 0;
    int passed = 0;
    if (position > 0 && position == m_nTarPosition + 1) {
        offset = m_nTarOffset;
        passed = m_nTarPosition;
    }
    for (; passed < position; ++passed) {
        if (!IsValidTarHeader(offset)) {
            m_strErrorText = kTarPositionText;
            return FALSE;
        }
        offset = NextTarHeader(offset);
    }
    if (!IsValidTarHeader(offset))
        return FALSE;
    m_nTarPosition = position > 0 ? position : 0;
    m_nTarOffset = offset;

    unsigned long entrySize = TarEntrySize(offset);
    if (entrySize > static_cast<uint64_t>(m_nContentSize) - (offset + kTarBlock)) {
        m_strErrorText = kTarPositionText;
        return FALSE;
    }
    *headerOffset = offset;
    return TRUE;
}

BOOL CPayloadArchive::GetTarEntry(int position, BYTE** data, int* size, int* isFile, CString& name)
{
    uint64_t offset = 0;
    if (!FindTarEntry(position, &offset))
        return FALSE;
    unsigned long entrySize = TarEntrySize(offset);
    const BYTE* header = m_pContent + offset;
    BYTE type = header[kTarTypeOffset];
    *data = m_pContent + offset + kTarBlock;
    *size = static_cast<int>(entrySize);
    *isFile = type == '0' || type == '\0' ? 1 : 0;
    name = TarEntryName(offset);
    m_bEntryNameUtf8 = FALSE;
    return TRUE;
}

// The name field up to its first zero byte.
CString CPayloadArchive::TarEntryName(uint64_t offset) const
{
    const char* entryName = reinterpret_cast<const char*>(m_pContent + offset + kTarNameOffset);
    const void* nameEnd = memchr(entryName, '\0', kTarNameWidth);
    int nameLength = nameEnd ? static_cast<int>(static_cast<const char*>(nameEnd) - entryName)
                             : kTarNameWidth;
    return CString(entryName, nameLength);
}

BOOL CPayloadArchive::ReadEntry(int position, CEntrySink& sink)
{
    switch (m_nArchiveType) {
    case ArchiveZip:
        return ReadZipEntry(position, sink);
    case ArchiveGzip:
        if (!ReadContent())
            return FALSE;
        m_bEntryNameUtf8 = FALSE;
        return sink.OnEntryStart(CString(kGzipEntryName), m_nContentSize, 1)
               && SendInPieces(m_pContent, m_nContentSize, sink);
    case ArchiveTarGz: {
        uint64_t offset = 0;
        if (!ReadContent() || !FindTarEntry(position, &offset))
            return FALSE;
        BYTE type = m_pContent[offset + kTarTypeOffset];
        int entrySize = static_cast<int>(TarEntrySize(offset));
        m_bEntryNameUtf8 = FALSE;
        return sink.OnEntryStart(TarEntryName(offset), entrySize, type == '0' || type == '\0' ? 1 : 0)
               && SendInPieces(m_pContent + offset + kTarBlock, entrySize, sink);
    }
    case ArchiveNone:
        break;
    }
    m_strErrorText = kNotOpenedText;
    return FALSE;
}
