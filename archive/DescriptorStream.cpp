#include "archive/DescriptorStream.h"

#include <climits>
#include <cstring>
#include <new>

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#define DESCRIPTOR_OPEN(path) _open(path, _O_RDONLY | _O_BINARY)
#define DESCRIPTOR_READ _read
#define DESCRIPTOR_SEEK _lseeki64
#define DESCRIPTOR_DUP _dup
#define DESCRIPTOR_CLOSE _close
#else
#include <unistd.h>
#define DESCRIPTOR_OPEN(path) open(path, O_RDONLY)
#define DESCRIPTOR_READ read
#define DESCRIPTOR_SEEK lseek
#define DESCRIPTOR_DUP dup
#define DESCRIPTOR_CLOSE close
#endif

namespace {

// minizip reads every header field a byte at a time and each piece of compressed data
// with a read of its own; each read of the descriptor is a system call (under Wine a
// round through the file layer). A stream serves them from one buffer of this size.
const size_t kReadBufferSize = 64 * 1024;

struct Stream {
    int descriptor;
    long long position;     // where the next read starts
    long long bufferStart;  // the file offset of buffer[0]
    size_t buffered;        // how many bytes of buffer hold the file from bufferStart
    unsigned char buffer[kReadBufferSize];
};

Stream* Of(voidpf stream)
{
    return static_cast<Stream*>(stream);
}

voidpf ZCALLBACK OpenStream(voidpf, const void* path, int mode)
{
    if (path == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    int descriptor = DESCRIPTOR_DUP(*static_cast<const int*>(path));
    if (descriptor < 0) return nullptr;
    Stream* stream = new (std::nothrow) Stream;
    if (stream == nullptr) {
        DESCRIPTOR_CLOSE(descriptor);
        return nullptr;
    }
    stream->descriptor = descriptor;
    stream->position = 0;
    stream->bufferStart = 0;
    stream->buffered = 0;
    return stream;
}

// Up to size bytes from offset, as many as the file holds; the duplicate shares its file
// position with the caller's descriptor, so every read says where it starts.
size_t ReadAt(int descriptor, long long offset, unsigned char* buffer, size_t size)
{
    if (DESCRIPTOR_SEEK(descriptor, offset, SEEK_SET) != offset) return 0;
    size_t total = 0;
    while (total < size) {
        int got = DESCRIPTOR_READ(descriptor, buffer + total, static_cast<unsigned>(size - total));
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    return total;
}

uLong ZCALLBACK ReadStream(voidpf, voidpf opaque, void* buffer, uLong size)
{
    Stream* stream = Of(opaque);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t wanted = size, done = 0;
    while (done < wanted) {
        long long into = stream->position - stream->bufferStart;
        if (into >= 0 && static_cast<unsigned long long>(into) < stream->buffered) {
            size_t take = stream->buffered - static_cast<size_t>(into);
            if (take > wanted - done) take = wanted - done;
            memcpy(out + done, stream->buffer + into, take);
            done += take;
            stream->position += static_cast<long long>(take);
            continue;
        }
        // A read as large as the buffer goes straight to the caller's memory.
        if (wanted - done >= kReadBufferSize) {
            size_t got = ReadAt(stream->descriptor, stream->position, out + done, wanted - done);
            done += got;
            stream->position += static_cast<long long>(got);
            break;
        }
        // minizip looks for the end record backwards from the end, a little at a time.
        long long start = stream->position;
        if (start < stream->bufferStart && start + static_cast<long long>(kReadBufferSize) > stream->bufferStart)
            start = stream->bufferStart > static_cast<long long>(kReadBufferSize)
                        ? stream->bufferStart - static_cast<long long>(kReadBufferSize)
                        : 0;
        stream->bufferStart = start;
        stream->buffered = ReadAt(stream->descriptor, start, stream->buffer, kReadBufferSize);
        if (stream->buffered == 0) break;
    }
    return static_cast<uLong>(done);
}

uLong ZCALLBACK WriteStream(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(Of(stream)->position);
}

long ZCALLBACK SeekStream(voidpf, voidpf opaque, ZPOS64_T offset, int origin)
{
    Stream* stream = Of(opaque);
    long long base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = stream->position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        base = DESCRIPTOR_SEEK(stream->descriptor, 0, SEEK_END);
        if (base < 0) return -1;
    }
    if (offset > static_cast<ZPOS64_T>(LLONG_MAX - base)) return -1;
    stream->position = base + static_cast<long long>(offset);
    return 0;
}

int ZCALLBACK CloseStream(voidpf, voidpf stream)
{
    int result = DESCRIPTOR_CLOSE(Of(stream)->descriptor);
    delete Of(stream);
    return result;
}

int ZCALLBACK StreamError(voidpf, voidpf)
{
    return 0;
}

}  // namespace

void FillDescriptorFileFunctions(zlib_filefunc64_def* functions)
{
    functions->zopen64_file = OpenStream;
    functions->zread_file = ReadStream;
    functions->zwrite_file = WriteStream;
    functions->ztell64_file = TellStream;
    functions->zseek64_file = SeekStream;
    functions->zclose_file = CloseStream;
    functions->zerror_file = StreamError;
    functions->opaque = nullptr;
}

long long DescriptorLength(int descriptor)
{
    long long at = DESCRIPTOR_SEEK(descriptor, 0, SEEK_CUR);
    long long length = at < 0 ? -1 : DESCRIPTOR_SEEK(descriptor, 0, SEEK_END);
    if (at >= 0) DESCRIPTOR_SEEK(descriptor, at, SEEK_SET);
    return length;
}

size_t ReadDescriptorHead(int descriptor, void* buffer, size_t size)
{
    if (DESCRIPTOR_SEEK(descriptor, 0, SEEK_SET) != 0) return 0;
    size_t total = 0;
    while (total < size) {
        int got = DESCRIPTOR_READ(descriptor, static_cast<char*>(buffer) + total, static_cast<unsigned>(size - total));
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    return total;
}

int DuplicateDescriptorAtStart(int descriptor)
{
    int duplicate = DESCRIPTOR_DUP(descriptor);
    if (duplicate >= 0 && DESCRIPTOR_SEEK(duplicate, 0, SEEK_SET) != 0) {
        DESCRIPTOR_CLOSE(duplicate);
        return -1;
    }
    return duplicate;
}

int OpenDescriptorForReading(const char* path)
{
    return path != nullptr ? DESCRIPTOR_OPEN(path) : -1;
}

int ReadFromDescriptor(int descriptor, void* buffer, unsigned size)
{
    return DESCRIPTOR_READ(descriptor, buffer, size);
}

int CloseDescriptor(int descriptor)
{
    return DESCRIPTOR_CLOSE(descriptor);
}
