// libFuzzer target: any bytes as an archive file, opened, counted and read at every position.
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
    int count = archive.GetEntryCount();
    int last = count < kMaxPositions ? count : kMaxPositions;
    for (int position = -1; position <= last; ++position) {
        BYTE* entry = nullptr;
        int entrySize = 0;
        int isFile = 0;
        CString name;
        if (archive.GetEntry(position, &entry, &entrySize, &isFile, name))
            Touch(entry, entrySize);
    }
    // Once more out of order, which walks from the first entry.
    BYTE* entry = nullptr;
    int entrySize = 0;
    int isFile = 0;
    CString name;
    if (archive.GetEntry(last / 2, &entry, &entrySize, &isFile, name))
        Touch(entry, entrySize);
    archive.Close();
    return 0;
}
