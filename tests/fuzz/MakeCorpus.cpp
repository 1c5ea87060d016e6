// Writes the fuzzer's seed archives, made as the unit tests make their fixtures, into a folder.
#include <cstdio>
#include <string>

#include "tests/archive/ArchiveFixtures.h"

using namespace fixtures;

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::string tar = TarMember("Optimization.exe", SampleBytes(700, 1)) + TarMember("bin/", "", '5')
                      + TarMember("SpecsList.ini", "[Specs]\r\n") + TarMember("empty", "") + TarEnd();
    ZipImage zip = MakeZip({{"Optimization.exe", SampleBytes(900, 2), true},
                            {"SpecsList.ini", "[Specs]\r\nCount=2\r\n", false},
                            {"docs/", "", false},
                            {"empty.txt", "", true}});
    ZipImage claiming = MakeZip({{"a", "fine", false}, {"b", SampleBytes(300, 3), true}});
    ClaimZipSize(claiming, 1, 0x7FFFFFF0);

    WriteFile(folder, "mixed.zip", zip.bytes);
    WriteFile(folder, "claiming.zip", claiming.bytes);
    WriteFile(folder, "zip64-count.zip", MakeZip64WithCount(0x100000000ull));
    WriteFile(folder, "payload.tar", tar);
    WriteFile(folder, "payload.tar.gz", Gzip(tar));
    WriteFile(folder, "text.gz", Gzip(SampleBytes(600, 4)));
    WriteFile(folder, "two-members.gz", Gzip("first ") + Gzip("second"));
    WriteFile(folder, "plain.bin", SampleBytes(100, 5));
    return 0;
}
