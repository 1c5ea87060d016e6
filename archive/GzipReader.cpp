#include "archive/GzipReader.h"

#include <climits>
#include <cstring>
#include <new>

#include "archive/DescriptorStream.h"
#include "archive/FileLength.h"

namespace {

const unsigned kInputSize = 64 * 1024;
// windowBits for inflate: the largest window, and a gzip header and trailer around it.
const int kGzipWindowBits = 16 + MAX_WBITS;
const BYTE kGzipMagic[] = {0x1f, 0x8b};

// The pieces read so far, in order; a plain list keeps the standard containers out.
struct Piece {
    std::unique_ptr<BYTE[]> block;
    int length;
    std::unique_ptr<Piece> next;
};

}  // namespace

CGzipReader::~CGzipReader()
{
    Close();
}

bool CGzipReader::Open(const char* path)
{
    if (IsOpen() || path == nullptr)
        return false;
    long long length = FileLength(path);
    return length >= 0 && length <= INT_MAX && Start(OpenDescriptorForReading(path), length);
}

bool CGzipReader::OpenDescriptor(int descriptor)
{
    if (IsOpen())
        return false;
    long long length = DescriptorLength(descriptor);
    return length >= 0 && length <= INT_MAX && Start(DuplicateDescriptorAtStart(descriptor), length);
}

// Takes the descriptor, closing it when the reader cannot start.
bool CGzipReader::Start(int descriptor, long long length)
{
    if (descriptor < 0)
        return false;
    m_pInput.reset(new (std::nothrow) BYTE[kInputSize]);
    if (!m_pInput) {
        CloseDescriptor(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    m_nCompressedLength = static_cast<int>(length);
    m_stage = Looking;
    m_bMemberSeen = false;
    m_bCutOff = false;
    m_bAtFileEnd = false;
    m_stream.next_in = m_pInput.get();
    m_stream.avail_in = 0;
    return true;
}

bool CGzipReader::Close()
{
    if (!IsOpen())
        return false;
    bool closed = CloseDescriptor(m_descriptor) == 0;
    m_descriptor = -1;
    if (m_bInflateReady)
        inflateEnd(&m_stream);
    m_bInflateReady = false;
    m_stream = {};
    m_pInput.reset();
    return closed && !m_bCutOff;
}

// Moves the unread input to the buffer's start and reads more behind it.
bool CGzipReader::FillInput()
{
    if (m_stream.avail_in > 0)
        memmove(m_pInput.get(), m_stream.next_in, m_stream.avail_in);
    m_stream.next_in = m_pInput.get();
    int got = ReadFromDescriptor(m_descriptor, m_pInput.get() + m_stream.avail_in, kInputSize - m_stream.avail_in);
    if (got < 0)
        return false;
    m_bAtFileEnd = got == 0;
    m_stream.avail_in += static_cast<unsigned>(got);
    return true;
}

void CGzipReader::LookForMember()
{
    while (m_stream.avail_in < sizeof kGzipMagic && !m_bAtFileEnd) {
        if (!FillInput()) {
            m_stage = Failed;
            return;
        }
    }
    if (m_stream.avail_in >= sizeof kGzipMagic && memcmp(m_stream.next_in, kGzipMagic, sizeof kGzipMagic) == 0) {
        int ready = m_bInflateReady ? inflateReset(&m_stream) : inflateInit2(&m_stream, kGzipWindowBits);
        m_bInflateReady = true;
        m_bMemberSeen = true;
        m_stage = ready == Z_OK ? Inflating : Failed;
    } else if (m_stream.avail_in == 0 || m_bMemberSeen) {
        m_stream.avail_in = 0;
        m_stage = Ended;
    } else {
        m_stage = Copying;
    }
}

// What one call of inflate gives; -1 on an error.
int CGzipReader::Inflate(BYTE* buffer, int length)
{
    if (m_stream.avail_in == 0 && !FillInput())
        return -1;
    if (m_stream.avail_in == 0) {
        m_bCutOff = true;
        m_stage = Ended;
        return 0;
    }
    m_stream.next_out = buffer;
    m_stream.avail_out = static_cast<unsigned>(length);
    int result = inflate(&m_stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END)
        m_stage = Looking;
    else if (result != Z_OK && result != Z_BUF_ERROR)
        return -1;
    return length - static_cast<int>(m_stream.avail_out);
}

// The input left over from looking first, then straight from the file.
int CGzipReader::Copy(BYTE* buffer, int length)
{
    if (m_stream.avail_in > 0) {
        unsigned count = m_stream.avail_in < static_cast<unsigned>(length) ? m_stream.avail_in
                                                                             : static_cast<unsigned>(length);
        memcpy(buffer, m_stream.next_in, count);
        m_stream.next_in += count;
        m_stream.avail_in -= count;
        return static_cast<int>(count);
    }
    int got = ReadFromDescriptor(m_descriptor, buffer, static_cast<unsigned>(length));
    if (got == 0)
        m_stage = Ended;
    return got;
}

int CGzipReader::Read(BYTE* buffer, int length)
{
    if (!IsOpen() || length < 0)
        return 0;
    int total = 0;
    while (total < length && m_stage != Failed) {
        int got = 0;
        switch (m_stage) {
        case Looking:
            LookForMember();
            break;
        case Inflating:
            got = Inflate(buffer + total, length - total);
            break;
        case Copying:
            got = Copy(buffer + total, length - total);
            break;
        case Ended:
            return total;
        case Failed:
            break;
        }
        if (got < 0)
            m_stage = Failed;
        else
            total += got;
    }
    // As zlib's gzread: what a call read before an error is not handed out.
    return m_stage == Failed ? -1 : total;
}

BOOL CGzipReader::ReadAll(BYTE** content, int* size)
{
    *size = 0;
    if (!IsOpen() || m_nCompressedLength == 0)
        return FALSE;

    std::unique_ptr<Piece> pieces;
    Piece* last = nullptr;
    int total = 0;
    int got;
    do {
        std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[m_nCompressedLength]);
        if (!block)
            return FALSE;
        got = Read(block.get(), m_nCompressedLength);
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
    if (got < 0 || m_bCutOff)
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
