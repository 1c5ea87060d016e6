// The pass over a payload's names before its first file, on archives of more entries
// than 16 bits can count: it must reach the last of them.
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "install/PayloadNames.h"
#include "tests/archive/ArchiveFixtures.h"

namespace {

PayloadNamesCheck CheckNamesOf(const std::vector<fixtures::ZipEntry>& entries, int* count)
{
    const std::string folder = fixtures::MakeTempFolder();
    const std::string path = fixtures::WriteFile(folder, "many.zip", fixtures::MakeZip(entries).bytes);
    const int descriptor = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    CPayloadArchive archive;
    PayloadNamesCheck check = NAMES_UNREADABLE;
    *count = -1;
    if (archive.OpenDescriptor(descriptor)) {
        *count = archive.GetEntryCount();
        check = CheckPayloadNames(archive, *count, "E:\\Tools\\");
    }
    archive.Close();
    _close(descriptor);
    fixtures::RemoveTempFolder(folder);
    return check;
}

TEST(PayloadNamesTest, PassReachesEntriesBeyondSixteenBits)
{
    const int kEntries = 65537;
    std::vector<fixtures::ZipEntry> entries = {{"first.txt", "first", false}};
    for (int i = 1; i < kEntries - 1; ++i) entries.push_back({"d" + std::to_string(i) + "/", "", false});

    const std::pair<const char*, PayloadNamesCheck> lastEntries[] = {
        {"last.txt", NAMES_INSTALLABLE},
        {"FIRST.TXT", NAMES_REFUSED},  // only a pass that reaches position 65,536 finds it
    };
    for (const auto& last : lastEntries) {
        SCOPED_TRACE(last.first);
        entries.resize(kEntries - 1);
        entries.push_back({last.first, "last", false});
        int count = 0;
        EXPECT_EQ(last.second, CheckNamesOf(entries, &count));
        EXPECT_EQ(kEntries, count);
    }
}

}  // namespace
