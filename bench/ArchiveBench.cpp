// Full passes of the archive reader over two ZIP archives, timed beside unzip on the same files.
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>

#include "archive/PayloadArchive.h"

namespace {

struct Workload {
    const char* name;
    const char* file;
    int entries;
    int minSize;
    int maxSize;
    double goal;  // the reader's time at most this many times unzip's
};

const Workload kWorkloads[] = {
    {"20000_small_entries", "bench-small-20000.zip", 20000, 100, 4000, 1.5},
    {"40_entries_200MB", "bench-large-40x5MB.zip", 40, 5000000, 5000000, 1.2},
};

const uint32_t kSeed = 20240601;

uint32_t Next(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Runs of words between runs of random bytes: deflates to a little over half.
void FillEntry(std::string& out, int length, uint32_t& state)
{
    static const char* const kWords[] = {"beam ", "load ", "node ", "truss ", "span ", "0.25 ", "1.5e3 ",
                                         "\r\n", "shear ", "moment ", "x=", "y="};
    out.clear();
    while (static_cast<int>(out.size()) < length) {
        uint32_t pick = Next(state);
        int run = 16 + static_cast<int>(pick % 48);
        if (pick & 0x100) {
            for (int i = 0; i < run; ++i)
                out += static_cast<char>(Next(state) >> 24);
        } else {
            while (run > 0) {
                const char* word = kWords[Next(state) % (sizeof kWords / sizeof kWords[0])];
                out += word;
                run -= static_cast<int>(strlen(word));
            }
        }
    }
    out.resize(static_cast<size_t>(length));
}

bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

long long FileSize(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

// Writes the workload's archive with minizip's writer unless it is there from an earlier run.
bool MakeArchive(const Workload& workload, const std::string& path)
{
    if (Exists(path))
        return true;
    std::string partial = path + ".partial";
    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    uint32_t state = kSeed;
    std::string data;
    bool ok = true;
    for (int entry = 0; entry < workload.entries && ok; ++entry) {
        int span = workload.maxSize - workload.minSize + 1;
        FillEntry(data, workload.minSize + static_cast<int>(Next(state) % static_cast<uint32_t>(span)), state);
        char name[64];
        snprintf(name, sizeof name, "dir%02d/file%05d.dat", entry % 50, entry);
        zip_fileinfo info = {};
        ok = zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
             && zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok && rename(partial.c_str(), path.c_str()) == 0;
}

// The sum of the entries' uncompressed sizes, from the central directory.
long long UncompressedSize(const std::string& path)
{
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr)
        return -1;
    long long total = 0;
    for (int result = unzGoToFirstFile(zip); result == UNZ_OK; result = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK)
            total += static_cast<long long>(info.uncompressed_size);
    }
    unzClose(zip);
    return total;
}

void ReaderPass(benchmark::State& state, std::string path)
{
    long long bytes = 0;
    int entries = 0;
    for (auto _ : state) {
        CPayloadArchive archive;
        archive.Close();
        if (!archive.Open(path.c_str())) {
            state.SkipWithError("Open failed");
            break;
        }
        int count = archive.GetEntryCount();
        for (int position = 0; position < count; ++position) {
            BYTE* data = nullptr;
            int size = 0;
            int isFile = 0;
            CString name;
            if (!archive.GetEntry(position, &data, &size, &isFile, name)) {
                state.SkipWithError(archive.GetErrorText());
                break;
            }
            benchmark::DoNotOptimize(data[size]);
            bytes += size;
        }
        entries += count;
        archive.Close();
    }
    state.SetBytesProcessed(bytes);
    state.counters["entries/s"] = benchmark::Counter(entries, benchmark::Counter::kIsRate);
}

void UnzipPass(benchmark::State& state, std::string path, const Workload* workload, long long bytes)
{
    std::string command = "unzip -qq -p '" + path + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
    state.SetBytesProcessed(bytes * static_cast<long long>(state.iterations()));
    state.counters["entries/s"] = benchmark::Counter(static_cast<double>(workload->entries) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
}

// The console output, and each run's real time kept for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        auto found = m_times.find(name);
        return found == m_times.end() ? -1 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    const char* folder = getenv("ARCHIVE_BENCH_DATA");
    std::string dataFolder = folder != nullptr ? folder : ".";
    benchmark::Initialize(&argc, argv);

    for (const Workload& workload : kWorkloads) {
        std::string path = dataFolder + "/" + workload.file;
        if (!MakeArchive(workload, path)) {
            fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        std::string reader = std::string("reader/") + workload.name;
        std::string unzip = std::string("unzip_p/") + workload.name;
        benchmark::RegisterBenchmark(reader.c_str(), ReaderPass, path)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
        long long bytes = UncompressedSize(path);
        benchmark::RegisterBenchmark(unzip.c_str(), UnzipPass, path, &workload, bytes)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
        long long packed = FileSize(path);
        printf("%s: %s, %lld bytes, %lld uncompressed (%.0f %%)\n", workload.name, path.c_str(), packed, bytes,
               bytes > 0 ? 100.0 * static_cast<double>(packed) / static_cast<double>(bytes) : 0.0);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int missed = 0;
    for (const Workload& workload : kWorkloads) {
        double reader = reporter.Time(std::string("reader/") + workload.name);
        double unzip = reporter.Time(std::string("unzip_p/") + workload.name);
        if (reader < 0 || unzip <= 0)
            continue;
        double ratio = reader / unzip;
        bool met = ratio <= workload.goal;
        missed += met ? 0 : 1;
        printf("%-22s reader %9.1f ms  unzip -p %9.1f ms  ratio %.2f (goal <= %.1f) %s\n", workload.name,
               reader, unzip, ratio, workload.goal, met ? "met" : "MISSED");
    }
    return missed == 0 ? 0 : 3;
}
