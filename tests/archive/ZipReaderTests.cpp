#include <gtest/gtest.h>

#include <vector>

#include "tests/archive/ArchiveTesting.h"

namespace {

using fixtures::ZipEntry;

const char kPositionText[] = "Could not get file at the specified position from the archive !";
const char kUnzipText[] = "Could not unzip file at the specified position from the archive !";

std::vector<ZipEntry> MixedEntries()
{
    return {
        {"Optimization.exe", fixtures::SampleBytes(70000, 1), true},
        {"SpecsList.ini", "[Specs]\r\nCount=2\r\n", false},
        {"empty.txt", "", true},
        {"docs/", "", false},
        {"docs/readme.txt", fixtures::SampleBytes(3000, 2), true},
        {std::string(300, 'n'), "long name", false},
    };
}

class ZipReader : public ArchiveTest {};

TEST_F(ZipReader, EveryEntryInOrder)
{
    std::vector<ZipEntry> entries = MixedEntries();
    CPayloadArchive archive;
    archive.Close();
    ASSERT_TRUE(archive.Open(File("payload.zip", fixtures::MakeZip(entries).bytes).c_str()));
    EXPECT_STREQ("", archive.GetErrorText());
    ASSERT_EQ(static_cast<int>(entries.size()), archive.GetEntryCount());

    for (size_t position = 0; position < entries.size(); ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        FetchedEntry entry = Fetch(archive, static_cast<int>(position));
        ASSERT_TRUE(entry.ok);
        EXPECT_EQ(entries[position].data, entry.Bytes());
        EXPECT_EQ(0, entry.data[entry.size]);
        EXPECT_EQ(1, entry.isFile);  // directory entries too
        // Names as stored, forward slashes kept; a long one ends after 259 bytes.
        EXPECT_EQ(entries[position].name.substr(0, 259), std::string(entry.name));
    }
    EXPECT_STREQ("", archive.GetErrorText());
}

TEST_F(ZipReader, AnyOrderGivesTheSameEntries)
{
    std::vector<ZipEntry> entries = MixedEntries();
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("payload.zip", fixtures::MakeZip(entries).bytes).c_str()));
    const int order[] = {4, 5, 0, 0, 1, 3, 2, 3, 6, 1, 2};
    for (int position : order) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        FetchedEntry entry = Fetch(archive, position);
        if (position >= static_cast<int>(entries.size())) {
            EXPECT_FALSE(entry.ok);
            EXPECT_STREQ(kPositionText, archive.GetErrorText());
            continue;
        }
        ASSERT_TRUE(entry.ok);
        EXPECT_EQ(entries[position].data, entry.Bytes());
        EXPECT_EQ(entries[position].name.substr(0, 259), std::string(entry.name));
    }
}

TEST_F(ZipReader, PositionsOutsideTheArchive)
{
    const struct {
        int position;
        const char* text;
    } cases[] = {
        {3, kPositionText},
        {40, kPositionText},
        {-1, kUnzipText},
    };
    std::string path = File("three.zip", fixtures::MakeZip({{"a", "1"}, {"b", "22"}, {"c", "333"}}).bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(path.c_str()));
        FetchedEntry entry = Fetch(archive, c.position);
        EXPECT_FALSE(entry.ok);
        EXPECT_TRUE(entry.Untouched());
        EXPECT_STREQ(c.text, archive.GetErrorText());
        // The reader stays usable.
        FetchedEntry first = Fetch(archive, 0);
        ASSERT_TRUE(first.ok);
        EXPECT_EQ("1", first.Bytes());
    }
}

TEST_F(ZipReader, SamePositionTwice)
{
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("one.zip", fixtures::MakeZip({{"a.bin", fixtures::SampleBytes(5000, 3)}}).bytes).c_str()));
    std::string first = Fetch(archive, 0).Bytes();
    FetchedEntry second = Fetch(archive, 0);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(first, second.Bytes());
    EXPECT_EQ(fixtures::SampleBytes(5000, 3), first);
}

// Damaged or forged entries fail with the unzip text instead of handing out wrong bytes.
TEST_F(ZipReader, DamagedEntriesFail)
{
    const std::string data = fixtures::SampleBytes(20000, 4);
    const struct {
        const char* what;
        bool deflated;
        size_t cutCompressed;
        size_t flipAt;         // byte of the stored data to invert; 0 for none
        uint32_t claimedSize;  // 0: the true size
    } cases[] = {
        {"flipped byte, stored", false, 0, 7000, 0},
        {"flipped byte, deflated", true, 0, 1000, 0},
        {"deflate stream cut short", true, 300, 0, 0},
        {"stored data shorter than stated", false, 5000, 0, 0},
        {"claims one byte more", true, 0, 0, 20001},
        {"claims one byte less", true, 0, 0, 19999},
        {"claims a gigabyte", true, 0, 0, 0x40000000},
        {"claims more than an int holds", true, 0, 0, 0x7FFFFFFF},
        {"claims four gigabytes", false, 0, 0, 0xFFFFFFF0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::ZipImage zip = fixtures::MakeZip({{"good.txt", "fine"}, {"bad.bin", data, c.deflated, c.cutCompressed}});
        if (c.flipAt)
            zip.bytes[zip.dataOffsets[1] + c.flipAt] ^= 0x5A;
        if (c.claimedSize)
            fixtures::ClaimZipSize(zip, 1, c.claimedSize);

        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(File("damaged.zip", zip.bytes).c_str()));
        ASSERT_EQ(2, archive.GetEntryCount());
        FetchedEntry good = Fetch(archive, 0);
        ASSERT_TRUE(good.ok);
        EXPECT_EQ("fine", good.Bytes());
        FetchedEntry bad = Fetch(archive, 1);
        EXPECT_FALSE(bad.ok);
        EXPECT_TRUE(bad.Untouched());
        EXPECT_STREQ(kUnzipText, archive.GetErrorText());
    }
}

TEST_F(ZipReader, CountThatCannotBeHad)
{
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("zip64.zip", fixtures::MakeZip64WithCount(0x100000000ull)).c_str()));
    EXPECT_EQ(-1, archive.GetEntryCount());
    EXPECT_STREQ("Could not get files from the archive !", archive.GetErrorText());
}

}  // namespace

namespace {

TEST_F(ZipReader, ArchiveWithoutEntriesIsAZipOfNone)
{
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("empty.zip", fixtures::MakeZip({}).bytes).c_str()));
    EXPECT_EQ(0, archive.GetEntryCount());
    EXPECT_TRUE(Fetch(archive, 0).Untouched());
    EXPECT_STREQ(kPositionText, archive.GetErrorText());
    archive.Close();
    EXPECT_EQ(-1, archive.GetEntryCount()) << "closed like any other ZIP";
}

TEST_F(ZipReader, ZipWithoutItsEndRecordIsNoPlainFile)
{
    std::string zip = fixtures::MakeZip({{"a.txt", "some text"}}).bytes;
    const std::string cuts[] = {zip.substr(0, zip.size() - 22), zip.substr(0, 30)};
    for (const std::string& cut : cuts) {
        CPayloadArchive archive;
        EXPECT_FALSE(archive.Open(File("cut.zip", cut).c_str())) << cut.size() << " bytes";
        EXPECT_STREQ("Could not determine archive type !", archive.GetErrorText());
    }
}

}  // namespace
