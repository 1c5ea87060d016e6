#include "archive/GzipFile.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "archive/DescriptorStream.h"
#include "archive/FileLength.h"

namespace {

// The pieces read so far, in order; a plain list keeps the standard containers out.
struct Piece {
    std::unique_ptr<BYTE[]> block;
    int length;
    std::unique_ptr<Piece> next;
};

}  // namespace

CGzipFile::~CGzipFile()
{
    if (IsOpen())
        Close();
}

bool CGzipFile::Open(const char* path, int mode)
{
    if (IsOpen())
        return false;
    if (path != nullptr && mode == ModeWrite) {
        m_gzFile = gzopen(path, "wb");
        m_nCompressionLevel = Z_DEFAULT_COMPRESSION;
        m_nCompressionStrategy = Z_DEFAULT_STRATEGY;
    } else if (path != nullptr && mode == ModeRead) {
        long long length = FileLength(path);
        // The length is the block size of ReadAll, an int.
        if (length >= 0 && length <= INT_MAX) {
            m_nCompressedLength = static_cast<int>(length);
            m_gzFile = gzopen(path, "rb");
        }
    }
    m_nOpenMode = IsOpen() ? mode : ModeClosed;
    return IsOpen();
}

bool CGzipFile::OpenDescriptor(int descriptor)
{
    if (IsOpen())
        return false;
    long long length = DescriptorLength(descriptor);
    if (length >= 0 && length <= INT_MAX) {
        int duplicate = DuplicateDescriptorAtStart(descriptor);
        if (duplicate >= 0) {
            m_nCompressedLength = static_cast<int>(length);
            m_gzFile = gzdopen(duplicate, "rb");
            if (m_gzFile == nullptr)
                CloseDescriptor(duplicate);
        }
    }
    m_nOpenMode = IsOpen() ? ModeRead : ModeClosed;
    return IsOpen();
}

bool CGzipFile::Close()
{
    if (!IsOpen())
        return false;
    int result = gzclose(m_gzFile);
    m_gzFile = nullptr;
    return result == Z_OK;
}

bool CGzipFile::IsOpen()
{
    return m_gzFile != nullptr;
}

bool CGzipFile::Write(const BYTE* data, int length)
{
    if (!IsOpenFor(ModeWrite) || length < 0)
        return false;
    return gzwrite(m_gzFile, data, static_cast<unsigned>(length)) == length;
}

bool CGzipFile::WriteString(const char* text)
{
    return Write(reinterpret_cast<const BYTE*>(text), static_cast<int>(strlen(text)));
}

int CGzipFile::Read(BYTE* buffer, int length)
{
    if (!IsOpenFor(ModeRead) || length < 0)
        return 0;
    return gzread(m_gzFile, buffer, static_cast<unsigned>(length));
}

BOOL CGzipFile::ReadAll(BYTE** content, int* size)
{
    *size = 0;
    if (!IsOpenFor(ModeRead) || m_nCompressedLength == 0)
        return FALSE;

    std::unique_ptr<Piece> pieces;
    Piece* last = nullptr;
    int total = 0;
    int got;
    do {
        std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[m_nCompressedLength]);
        if (!block)
            return FALSE;
        got = gzread(m_gzFile, block.get(), static_cast<unsigned>(m_nCompressedLength));
        if (got > 0) {
            if (got > INT_MAX - total)
                return FALSE;  // more than the size can count
            std::unique_ptr<Piece> piece(new (std::nothrow) Piece{std::move(block), got, nullptr});
            if (!piece)
                return FALSE;
            Piece* added = piece.get();
            (last ? last->next : pieces) = std::move(piece);
            last = added;
            total += got;
        }
    } while (got > 0);

    int error = Z_OK;
    gzerror(m_gzFile, &error);
    // zlib ends a cut-off gzip stream like a complete one and only notes "unexpected end of file".
    if (got < 0 || error == Z_BUF_ERROR)
        return FALSE;

    BYTE* joined = new (std::nothrow) BYTE[total];
    if (joined == nullptr)
        return FALSE;
    int at = 0;
    for (Piece* piece = pieces.get(); piece != nullptr; piece = piece->next.get()) {
        memcpy(joined + at, piece->block.get(), static_cast<size_t>(piece->length));
        at += piece->length;
        piece->block.reset();
    }
    *content = joined;
    *size = total;
    return total > 0;
}

int CGzipFile::ApplyCompression()
{
    if (!IsOpenFor(ModeWrite))
        return Z_STREAM_ERROR;
    return gzsetparams(m_gzFile, m_nCompressionLevel, m_nCompressionStrategy);
}
