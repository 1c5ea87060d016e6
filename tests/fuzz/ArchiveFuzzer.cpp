// libFuzzer target: any bytes as an archive file, opened, counted and read at every position,
// each entry both whole (GetEntry) and piece by piece (ReadEntry), which must agree.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive/PayloadArchive.h"

namespace {

// Enough for every fixture; an archive claiming more entries is read this far.
const int kMaxPositions = 3000;

void RemoveInput();

const std::string& InputPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("archive-fuzz-" + std::to_string(getpid()) + ".bin")).string();
    static const bool removedAtExit = atexit(RemoveInput) == 0;
    (void)removedAtExit;
    return path;
}

void RemoveInput()
{
    remove(InputPath().c_str());
}

bool WriteInput(const uint8_t* data, size_t size)
{
    FILE* file = fopen(InputPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

// Reads every byte handed out, so that the sanitizers see a pointer or size that is wrong.
void Touch(const BYTE* data, int size)
{
    if (size < 0)
        __builtin_trap();
    volatile BYTE sum = 0;
    for (int at = 0; at < size; ++at)
        sum = static_cast<BYTE>(sum + data[at]);
}

// Keeps what ReadEntry hands out, touching every piece as it comes.
class CollectingSink : public CEntrySink {
public:
    BOOL OnEntryStart(const CString& entryName, int entrySize, int entryIsFile) override
    {
        name = std::string(entryName);
        size = entrySize;
        isFile = entryIsFile;
        return TRUE;
    }
    BOOL OnEntryData(const BYTE* data, int length) override
    {
        if (length <= 0 || length > CPayloadArchive::kEntryPieceSize)
            __builtin_trap();
        Touch(data, length);
        bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        return TRUE;
    }

    std::string name;
    int size = -1;
    int isFile = -1;
    std::string bytes;
};

// Fetches the entry both ways; any difference in outcome, error text, name, flags or bytes
// is a fault.
void ReadBothWays(CPayloadArchive& whole, CPayloadArchive& streamed, int position)
{
    BYTE* entry = nullptr;
    int entrySize = 0;
    int isFile = 0;
    CString name;
    BOOL fetched = whole.GetEntry(position, &entry, &entrySize, &isFile, name);
    if (fetched)
        Touch(entry, entrySize);
    CollectingSink sink;
    BOOL read = streamed.ReadEntry(position, sink);
    if (fetched != read || whole.GetErrorText() != streamed.GetErrorText())
        __builtin_trap();
    if (!fetched)
        return;
    if (sink.name != std::string(name) || sink.size != entrySize || sink.isFile != isFile
        || whole.IsEntryNameUtf8() != streamed.IsEntryNameUtf8()
        || sink.bytes.compare(0, std::string::npos, reinterpret_cast<const char*>(entry),
                              static_cast<size_t>(entrySize)) != 0)
        __builtin_trap();
}

}  // namespace

// The reader allocates no more than an entry's data can hold (about 1,032 bytes per byte of
// the input); refusing blocks over 512 MB still takes it down its path for a failed
// allocation, as a 32-bit process would, should a claim ever get past that bound.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=512";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteInput(data, size))
        return 0;
    CPayloadArchive archive;
    archive.Close();
    if (!archive.Open(InputPath().c_str()))
        return 0;
    CPayloadArchive streamed;
    if (!streamed.Open(InputPath().c_str()))
        __builtin_trap();
    int count = archive.GetEntryCount();
    if (streamed.GetEntryCount() != count)
        __builtin_trap();
    int last = count < kMaxPositions ? count : kMaxPositions;
    for (int position = -1; position <= last; ++position)
        ReadBothWays(archive, streamed, position);
    // Once more out of order, which walks from the first entry.
    ReadBothWays(archive, streamed, last / 2);
    streamed.Close();
    archive.Close();
    return 0;
}
