/*
 * Builds ZIP files in memory, damages some of them at known offsets and checks how CPayloadArchive
 * lists and unpacks them. MakeZip returns the bytes together with the offsets of entry data and
 * central headers, which the tests use to flip bytes or forge sizes before File writes the
 * archive. Each test then opens it and fetches by position, comparing data, names and error texts.
 * A failed fetch must leave its outputs untouched and the archive usable for further fetches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/archive/AllocationProbe.h"
#include "tests/archive/ArchiveTesting.h"

namespace {

using fixtures::ZipEntry;

// The first text means that the walk through the central directory never reached the position. The
// second means that an entry was reached but could not be handed out, and a negative position
// gives it as well.
const char kPositionText[] = "Could not get file at the specified position from the archive !";
const char kUnzipText[] = "Could not unzip file at the specified position from the archive !";

// Mixes deflated and stored entries, empty data, a directory and a name of 259 bytes, the longest
// that the reader accepts. The first entry has 70000 bytes, more than 16 bits can count.
std::vector<ZipEntry> MixedEntries()
{
    return {
        {"Optimization.exe", fixtures::SampleBytes(70000, 1), true},
        {"SpecsList.ini", "[Specs]\r\nCount=2\r\n", false},
        {"empty.txt", "", true},
        {"docs/", "", false},
        {"docs/readme.txt", fixtures::SampleBytes(3000, 2), true},
        {std::string(259, 'n'), "longest name", false},
    };
}

class ZipReader : public ArchiveTest {};

TEST_F(ZipReader, EveryEntryInOrder)
{
    std::vector<ZipEntry> entries = MixedEntries();
    CPayloadArchive archive;
    // Closing an archive that was never opened must do no harm and leave it ready for Open.
    archive.Close();
    ASSERT_TRUE(archive.Open(File("payload.zip", fixtures::MakeZip(entries).bytes).c_str()));
    EXPECT_STREQ("", archive.GetErrorText());
    ASSERT_EQ(static_cast<int>(entries.size()), archive.GetEntryCount());

    for (size_t position = 0; position < entries.size(); ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        FetchedEntry entry = Fetch(archive, static_cast<int>(position));
        ASSERT_TRUE(entry.ok);
        EXPECT_EQ(entries[position].data, entry.Bytes());
        // Reads one byte behind the data, so the reader has to allocate size + 1 bytes and end
        // them with a zero. For an empty entry this also demands a real block instead of a null
        // pointer.
        EXPECT_EQ(0, entry.data[entry.size]);
        EXPECT_EQ(1, entry.isFile);  // directory entries too
        // Names as stored, forward slashes kept.
        EXPECT_EQ(entries[position].name, std::string(entry.name));
    }
    EXPECT_STREQ("", archive.GetErrorText());
}

TEST_F(ZipReader, AnyOrderGivesTheSameEntries)
{
    std::vector<ZipEntry> entries = MixedEntries();
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("payload.zip", fixtures::MakeZip(entries).bytes).c_str()));
    // Covers jumps forward, repeats and steps back. Position 6 is one past the six entries, and
    // the 1 after it shows that a failure does not spoil the next fetch.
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
        EXPECT_EQ(entries[position].name, std::string(entry.name));
    }
}

TEST_F(ZipReader, PositionsOutsideTheArchive)
{
    // Position 3 is the first one past the three entries, and 40 lies far behind them. The
    // negative position has its own text, unlike in a tar, where it means the first entry.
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
        // A new archive for each case, so the text checked below cannot be left over from an
        // earlier one.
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

// A central header that cannot be read ends every walk there: the entries before it still
// read, in any order, and every one from it on fails as a missing one does.
TEST_F(ZipReader, DamagedCentralHeaderEndsTheWalk)
{
    fixtures::ZipImage zip = fixtures::MakeZip({{"a", "1"}, {"b", "22"}, {"c", "333"}, {"d", "4444"}, {"e", "5"}});
    // Changes the first byte of the third central header, which belongs to its signature, so the
    // header is no longer recognised. The local headers and the data stay intact.
    zip.bytes[zip.centralHeaders[2]] ^= 0x7F;
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("walk.zip", zip.bytes).c_str()));
    // The count is still 5 because it does not depend on walking the central headers.
    ASSERT_EQ(5, archive.GetEntryCount());
    // The order matters: failures are followed by a further position, by a step back and by the
    // same position again. A reader that kept its place after a failed step could hand out the
    // wrong entry or fail for 1, which must still read.
    const struct {
        int position;
        const char* bytes;  // nullptr: fails
    } steps[] = {{0, "1"}, {1, "22"}, {2, nullptr}, {3, nullptr}, {1, "22"}, {4, nullptr},
                 {0, "1"}, {-1, nullptr}, {2, nullptr}, {1, "22"}, {2, nullptr}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "position " << step.position);
        FetchedEntry entry = Fetch(archive, step.position);
        if (step.bytes) {
            ASSERT_TRUE(entry.ok);
            EXPECT_EQ(step.bytes, entry.Bytes());
        } else {
            EXPECT_FALSE(entry.ok);
            EXPECT_TRUE(entry.Untouched());
            EXPECT_STREQ(step.position < 0 ? kUnzipText : kPositionText, archive.GetErrorText());
        }
    }
}

TEST_F(ZipReader, SamePositionTwice)
{
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("one.zip", fixtures::MakeZip({{"a.bin", fixtures::SampleBytes(5000, 3)}}).bytes).c_str()));
    // The bytes are copied out before the second fetch, so the comparison holds even if that fetch
    // replaces the block.
    std::string first = Fetch(archive, 0).Bytes();
    FetchedEntry second = Fetch(archive, 0);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(first, second.Bytes());
    // Without this, two equal but wrong results would pass.
    EXPECT_EQ(fixtures::SampleBytes(5000, 3), first);
}

// Damaged or forged entries fail with the unzip text instead of handing out wrong bytes.
TEST_F(ZipReader, DamagedEntriesFail)
{
    const std::string data = fixtures::SampleBytes(20000, 4);
    // A flipped stored byte keeps every length right, so only the checksum can tell. The claims of
    // 20001 and 19999 miss the true size by one on either side. A claim of 0x7FFFFFFF leaves no
    // room in an int for the closing zero byte, and 0xFFFFFFF0 would turn into -16 as a signed
    // 32-bit number.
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
        // The offset counts from the start of the entry's own data. Zero means no flip, so a case
        // cannot ask for the first byte.
        if (c.flipAt)
            zip.bytes[zip.dataOffsets[1] + c.flipAt] ^= 0x5A;
        if (c.claimedSize)
            fixtures::ClaimZipSize(zip, 1, c.claimedSize);

        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(File("damaged.zip", zip.bytes).c_str()));
        ASSERT_EQ(2, archive.GetEntryCount());
        // Damage to the second entry must not touch its neighbour, and this fetch also puts the
        // reader in the middle of the walk before the bad one.
        FetchedEntry good = Fetch(archive, 0);
        ASSERT_TRUE(good.ok);
        EXPECT_EQ("fine", good.Bytes());
        FetchedEntry bad = Fetch(archive, 1);
        EXPECT_FALSE(bad.ok);
        EXPECT_TRUE(bad.Untouched());
        EXPECT_STREQ(kUnzipText, archive.GetErrorText());
    }
}

// A name that the reader cannot hold whole fails its entry instead of being cut.
TEST_F(ZipReader, NamesOfTooManyBytesFail)
{
    // A name needs a closing zero byte, so 259 bytes fill a buffer of 260 and a name of 260 is
    // already one too long.
    const struct {
        size_t length;
        bool fits;
    } cases[] = {{259, true}, {260, false}, {261, false}, {300, false}, {4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes");
        // The extension takes 4 of the wanted bytes. A name cut at the buffer's end would lose it
        // and become a different file name.
        const std::string name = std::string(c.length - 4, 'd') + ".ini";
        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(File("names.zip", fixtures::MakeZip({{name, "data"}, {"next", "after"}}).bytes).c_str()));
        FetchedEntry entry = Fetch(archive, 0);
        EXPECT_EQ(c.fits, entry.ok != FALSE);
        if (c.fits) {
            EXPECT_EQ(name, std::string(entry.name));
        } else {
            EXPECT_TRUE(entry.Untouched());
            EXPECT_STREQ(kUnzipText, archive.GetErrorText());
        }
        // The walk must get past an entry whose name was refused.
        FetchedEntry next = Fetch(archive, 1);
        ASSERT_TRUE(next.ok);
        EXPECT_EQ("after", next.Bytes());
    }
}

// Sizes that the entry's data cannot hold: deflate gives at most 1,032 bytes per compressed
// byte, a stored entry exactly its data, and the compressed data lies inside the file. Such
// a claim fails before the reader allocates a block for it.
TEST_F(ZipReader, SizeClaimsBeyondTheDataAllocateNothing)
{
    using fixtures::ZipImage;
    const std::string data = fixtures::SampleBytes(3000, 8);
    // The forged entry is the second; its compressed data ends where the central directory starts.
    auto compressedOf = [](const ZipImage& zip) { return static_cast<uint32_t>(zip.centralHeaders[0] - zip.dataOffsets[1]); };
    auto fileSize = [](const ZipImage& zip) { return static_cast<uint32_t>(zip.bytes.size()); };
    // The forging functions are plain function pointers without captures, so the sizes known only
    // after the ZIP is built are passed to them. Each claim breaks one bound: for stored data of
    // 3000 bytes the claim is 3001, and for n deflated bytes it is 1032 * n + 1. The claim just
    // under the int limit is 25 below it, so a check for overflow alone would let it through.
    const struct {
        const char* what;
        bool deflated;
        void (*forge)(ZipImage& zip, uint32_t compressed, uint32_t file);
    } cases[] = {
        {"deflated, a byte beyond 1,032 to 1", true,
         [](ZipImage& zip, uint32_t compressed, uint32_t) { fixtures::ClaimZipSize(zip, 1, compressed * 1032 + 1); }},
        {"deflated, a gigabyte", true, [](ZipImage& zip, uint32_t, uint32_t) { fixtures::ClaimZipSize(zip, 1, 0x40000000); }},
        {"deflated, just under what an int holds", true,
         [](ZipImage& zip, uint32_t, uint32_t) { fixtures::ClaimZipSize(zip, 1, 0x7FFFFFF0 - 10); }},
        {"stored, a byte beyond its data", false,
         [](ZipImage& zip, uint32_t compressed, uint32_t) { fixtures::ClaimZipSize(zip, 1, compressed + 1); }},
        {"stored, a gigabyte", false, [](ZipImage& zip, uint32_t, uint32_t) { fixtures::ClaimZipSize(zip, 1, 0x40000000); }},
        {"compressed data larger than the file", true,
         [](ZipImage& zip, uint32_t, uint32_t) {
             // The compressed size is forged as well, since the ratio check would otherwise catch
             // the gigabyte. With both claims the ratio is below 1, and only the comparison with
             // the file's length can refuse the entry.
             fixtures::ClaimZipCompressedSize(zip, 1, 0x7FFFFFFF);
             fixtures::ClaimZipSize(zip, 1, 0x40000000);
         }},
        {"stored data one byte beyond the file", false,
         [](ZipImage& zip, uint32_t, uint32_t file) {
             // Both sizes get the same value, as a stored entry needs, so the mismatch check
             // passes and the file's length has to decide.
             fixtures::ClaimZipCompressedSize(zip, 1, file + 1);
             fixtures::ClaimZipSize(zip, 1, file + 1);
         }},
        {"a method that cannot be read", true,
         [](ZipImage& zip, uint32_t, uint32_t) {
             // The method must be refused before the claimed gigabyte is allocated, not when
             // unpacking starts.
             fixtures::ClaimZipMethod(zip, 1, 12);
             fixtures::ClaimZipSize(zip, 1, 0x40000000);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZipImage zip = fixtures::MakeZip({{"good.txt", "fine"}, {"big.bin", data, c.deflated}});
        // Both sizes are measured on the intact ZIP, before the forging function changes anything.
        c.forge(zip, compressedOf(zip), fileSize(zip));

        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(File("claims.zip", zip.bytes).c_str()));
        ASSERT_TRUE(Fetch(archive, 0).ok);
        // Reset after the good entry was read, so the probe sees only the blocks requested for the
        // forged one.
        ResetLargestNothrowBlock();
        FetchedEntry big = Fetch(archive, 1);
        EXPECT_FALSE(big.ok);
        EXPECT_TRUE(big.Untouched());
        EXPECT_STREQ(kUnzipText, archive.GetErrorText());
        // Small working blocks are allowed, so the limit is the size of the whole ZIP and not
        // zero.
        EXPECT_LT(LargestNothrowBlock(), zip.bytes.size()) << "a block was allocated for the claim";
    }
}

// The bound refuses no real entry: zeros deflate close to the limit and still read.
TEST_F(ZipReader, EntriesCloseToTheDeflateLimitRead)
{
    // Eight MiB of zeros are 8388608 bytes. At 1032 to 1 they need at least 8129 compressed bytes,
    // which leaves little room below the bound.
    const std::string zeros(8 << 20, '\0');
    fixtures::ZipImage zip = fixtures::MakeZip({{"zeros.bin", zeros, true}, {"empty", "", true}, {"none", "", false}});
    // The span up to the central directory also holds the two small entries behind the zeros, so
    // the computed ratio is a little lower than the real one. A result above 1000 is therefore
    // sure to hold for the zeros alone.
    ASSERT_GT(zeros.size() / (zip.centralHeaders[0] - zip.dataOffsets[0]), 1000u) << "not close to the limit";
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("zeros.zip", zip.bytes).c_str()));
    FetchedEntry entry = Fetch(archive, 0);
    ASSERT_TRUE(entry.ok);
    // Compared inside EXPECT_TRUE, so a failure does not print two strings of 8 MiB.
    EXPECT_TRUE(entry.Bytes() == zeros);
    // Size 0 has to pass both rules: a deflated entry with no output, and below it a stored one
    // where 0 bytes match 0 bytes.
    EXPECT_TRUE(Fetch(archive, 1).ok);
    EXPECT_TRUE(Fetch(archive, 2).ok);
}

// Bit 11 of an entry's flags tells that its name is UTF-8; the name itself is handed out as
// stored either way, for the installation to convert.
TEST_F(ZipReader, TellsWhichNamesAreUtf8)
{
    const std::string utf8Name = "\xE9\x9D\x92\xE7\xA6\xBE/\xE8\xAF\xB4\xE6\x98\x8E.txt";  // 青禾/说明.txt
    const std::string gbkName = "\xC7\xE0\xBA\xCC/\xCB\xB5\xC3\xF7.txt";                    // the same in GBK
    // One of the two plain ASCII names has the flag and the other does not. Their bytes are valid
    // UTF-8 either way, so the answer has to come from the flag and not from looking at the name.
    const struct {
        std::string name;
        bool utf8;
    } entries[] = {{utf8Name, true}, {gbkName, false}, {"SpecsList.ini", true}, {"Optimization.exe", false}};
    std::vector<ZipEntry> zipEntries;
    for (const auto& e : entries) {
        ZipEntry entry{e.name, "data of " + e.name};
        entry.utf8Name = e.utf8;
        zipEntries.push_back(entry);
    }
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("names.zip", fixtures::MakeZip(zipEntries).bytes).c_str()));
    EXPECT_FALSE(archive.IsEntryNameUtf8()) << "before any entry";
    // In order, then backwards, so that every answer follows the entry just fetched.
    for (int position : {0, 1, 2, 3, 3, 2, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        FetchedEntry entry = Fetch(archive, position);
        ASSERT_TRUE(entry.ok);
        EXPECT_EQ(entries[position].name, std::string(entry.name));
        EXPECT_EQ(entries[position].utf8, archive.IsEntryNameUtf8() != FALSE);
    }
    // A position past the end reaches no new entry, so the flag of the last successful fetch
    // stays.
    EXPECT_FALSE(Fetch(archive, 4).ok);
    EXPECT_TRUE(archive.IsEntryNameUtf8()) << "still the answer for position 0, fetched last";
}

TEST_F(ZipReader, CountThatCannotBeHad)
{
    CPayloadArchive archive;
    // The count is 2^32, whose low 32 bits are zero. A reader that cut it to an int would report
    // an empty archive, where -1 with a text is expected. Opening still succeeds, as the failure
    // belongs to the count.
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
    // Zero is a valid count here, and -1 is kept for a count that cannot be had, as after Close
    // below.
    EXPECT_EQ(0, archive.GetEntryCount());
    EXPECT_TRUE(Fetch(archive, 0).Untouched());
    EXPECT_STREQ(kPositionText, archive.GetErrorText());
    archive.Close();
    EXPECT_EQ(-1, archive.GetEntryCount()) << "closed like any other ZIP";
}

TEST_F(ZipReader, ZipWithoutItsEndRecordIsNoPlainFile)
{
    std::string zip = fixtures::MakeZip({{"a.txt", "some text"}}).bytes;
    // A ZIP's end record without a comment has 22 bytes, so the first cut removes exactly that.
    // The second leaves just the 30 fixed bytes of the first local header. Both still start like a
    // ZIP, which is why they must be refused and not opened as one plain entry.
    const std::string cuts[] = {zip.substr(0, zip.size() - 22), zip.substr(0, 30)};
    for (const std::string& cut : cuts) {
        CPayloadArchive archive;
        EXPECT_FALSE(archive.Open(File("cut.zip", cut).c_str())) << cut.size() << " bytes";
        EXPECT_STREQ("Could not determine archive type !", archive.GetErrorText());
    }
}

}  // namespace
