#include "archive/DescriptorStream.h"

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

struct Stream {
    int descriptor;
};

int Of(voidpf stream)
{
    return static_cast<Stream*>(stream)->descriptor;
}

voidpf ZCALLBACK OpenStream(voidpf, const void* path, int mode)
{
    if (path == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    int descriptor = DESCRIPTOR_DUP(*static_cast<const int*>(path));
    if (descriptor < 0) return nullptr;
    Stream* stream = new (std::nothrow) Stream{descriptor};
    if (stream == nullptr) DESCRIPTOR_CLOSE(descriptor);
    return stream;
}

uLong ZCALLBACK ReadStream(voidpf, voidpf stream, void* buffer, uLong size)
{
    int got = DESCRIPTOR_READ(Of(stream), buffer, static_cast<unsigned>(size));
    return got > 0 ? static_cast<uLong>(got) : 0;
}

uLong ZCALLBACK WriteStream(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream)
{
    long long at = DESCRIPTOR_SEEK(Of(stream), 0, SEEK_CUR);
    return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    int whence = origin == ZLIB_FILEFUNC_SEEK_CUR ? SEEK_CUR : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END : SEEK_SET;
    return DESCRIPTOR_SEEK(Of(stream), static_cast<long long>(offset), whence) < 0 ? -1 : 0;
}

int ZCALLBACK CloseStream(voidpf, voidpf stream)
{
    int result = DESCRIPTOR_CLOSE(Of(stream));
    delete static_cast<Stream*>(stream);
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
