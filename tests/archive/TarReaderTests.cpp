/*
 * Opens small hand-built tar archives with CPayloadArchive and checks what each position gives
 * back. A test joins members into a byte string, OpenTar writes it to a file and opens it, and
 * Fetch then asks for entries by position. As each test runs on plain and gzipped bytes, its
 * expectations must hold for both. The reader walks headers in 512-byte blocks, so the block
 * offsets in the test data decide which failure a position gives.
 */
#include <gtest/gtest.h>

#include "tests/archive/ArchiveTesting.h"

namespace {

using fixtures::TarEnd;
using fixtures::TarMember;

// Expected after a position behind the end of the entries or an entry whose size overruns the
// content. Stopping exactly at an end block or a bad header leaves the text empty instead, and the
// tests rely on that difference.
const char kTarPositionText[] = "Invalid file position !";

// Every tar case runs on the plain tar and on the same tar in a gzip stream.
class TarReader : public ArchiveTest, public testing::WithParamInterface<bool> {
protected:
    // Wraps the tar in gzip when the test parameter is true and gives the file a matching name.
    // Callers check the result, since a tar that cannot be recognised still opens, as a single
    // entry.
    BOOL OpenTar(CPayloadArchive& archive, const std::string& tar)
    {
        bool compressed = GetParam();
        return archive.Open(File(compressed ? "payload.tar.gz" : "payload.tar", compressed ? fixtures::Gzip(tar) : tar).c_str());
    }
};

INSTANTIATE_TEST_SUITE_P(PlainAndGzipped, TarReader, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Gzipped" : "Plain"; });

// The first member takes 512 bytes of header and 1500 bytes of data padded to 1536, so the second
// header lies at 2048 and the third at 3072. The empty member has no data block, which puts the
// end blocks at 3584.
const std::string kThreeFiles = TarMember("Optimization.exe", fixtures::SampleBytes(1500, 5))
                                + TarMember("SpecsList.ini", "[Specs]\r\n") + TarMember("empty", "") + TarEnd();

TEST_P(TarReader, ThreeFilesAndTheEndBlocks)
{
    CPayloadArchive archive;
    ASSERT_TRUE(OpenTar(archive, kThreeFiles));
    EXPECT_STREQ("", archive.GetErrorText());
    ASSERT_EQ(3, archive.GetEntryCount());

    // After position 2 the list goes back to the start and forward again, so a fetch must not
    // depend on the one before it. A negative position gives the first entry here, whereas a ZIP
    // refuses it.
    const struct {
        int position;
        const char* name;
        std::string data;
    } entries[] = {
        {0, "Optimization.exe", fixtures::SampleBytes(1500, 5)},
        {1, "SpecsList.ini", "[Specs]\r\n"},
        {2, "empty", ""},
        {-5, "Optimization.exe", fixtures::SampleBytes(1500, 5)},
        {1, "SpecsList.ini", "[Specs]\r\n"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(testing::Message() << "position " << e.position);
        FetchedEntry entry = Fetch(archive, e.position);
        ASSERT_TRUE(entry.ok);
        EXPECT_EQ(e.name, std::string(entry.name));
        EXPECT_EQ(e.data, entry.Bytes());
        EXPECT_EQ(1, entry.isFile);
    }

    // Position 3 reaches the end block: it fails and sets no text.
    FetchedEntry end = Fetch(archive, 3);
    EXPECT_FALSE(end.ok);
    EXPECT_TRUE(end.Untouched());
    EXPECT_STREQ("", archive.GetErrorText());
    // Position 4 has to pass the end block.
    FetchedEntry beyond = Fetch(archive, 4);
    EXPECT_FALSE(beyond.ok);
    EXPECT_TRUE(beyond.Untouched());
    EXPECT_STREQ(kTarPositionText, archive.GetErrorText());
}

// The data of entry 1 starts where the size of entry 0, rounded up to blocks, puts it.
TEST_P(TarReader, SizesRoundUpToBlocks)
{
    // The distance is measured from data to data, so it holds the rounded size plus the 512-byte
    // header of the second member. Size 513 rounds up to 1024 and gives 1536, while size 0 leaves
    // just the header, 512.
    const struct {
        size_t size;
        ptrdiff_t nextHeader;
    } cases[] = {{0, 512}, {1, 1024}, {100, 1024}, {511, 1024}, {512, 1024}, {513, 1536}, {1024, 1536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        CPayloadArchive archive;
        ASSERT_TRUE(OpenTar(archive, TarMember("first", std::string(c.size, 'f')) + TarMember("second", "2") + TarEnd()));
        ASSERT_EQ(2, archive.GetEntryCount());
        FetchedEntry first = Fetch(archive, 0);
        FetchedEntry second = Fetch(archive, 1);
        ASSERT_TRUE(first.ok);
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(static_cast<int>(c.size), first.size);
        // The subtraction needs both pointers in one buffer, so the data of the first entry must
        // still be in place after the second fetch.
        EXPECT_EQ(c.nextHeader, second.data - first.data);
        EXPECT_EQ("2", second.Bytes());
    }
}

TEST_P(TarReader, FieldForms)
{
    // Ten bytes, which is 12 in the octal digits of a tar size field.
    const std::string kData = "0123456789";
    // The numbers behind the typeflag give the blanks and digits of the checksum field, then come
    // its terminator and an amount added to the right sum. Blanks, digits and terminator fill the
    // eight bytes in each case, as in 1 + 5 + 2. Strings with a zero byte carry an explicit length
    // because a plain literal would end at the zero.
    const struct {
        const char* what;
        fixtures::TarHeader header;
        bool valid;
    } cases[] = {
        {"six digits, zero byte, blank", {"a", fixtures::TarSize(10), '0', 0, 6, std::string("\0 ", 2), 0}, true},
        {"blanks, digits, zero byte, blank", {"a", fixtures::TarSize(10), '0', 1, 5, std::string("\0 ", 2), 0}, true},
        {"seven digits and a zero byte", {"a", fixtures::TarSize(10), '0', 0, 7, std::string("\0", 1), 0}, true},
        // The typeflag right behind is the digit '0': the field ends at its width.
        {"eight digits, no terminator", {"a", fixtures::TarSize(10), '0', 0, 8, "", 0}, true},
        {"blank, digits, blank", {"a", fixtures::TarSize(10), '0', 1, 6, " ", 0}, true},
        {"sum one too high", {"a", fixtures::TarSize(10), '0', 0, 6, std::string("\0 ", 2), 1}, false},
        {"sum one too low", {"a", fixtures::TarSize(10), '0', 0, 6, std::string("\0 ", 2), -1}, false},
        // The mtime field right behind starts with digits.
        {"size in twelve digits", {"a", "000000000012", '0', 0, 6, std::string("\0 ", 2), 0}, true},
        {"size after blanks", {"a", std::string("        12 \0", 12), '0', 0, 6, std::string("\0 ", 2), 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 502 zero bytes fill the ten data bytes up to one block, so the end blocks start on a
        // block boundary.
        std::string tar = fixtures::MakeTarHeader(c.header) + kData + std::string(502, '\0') + TarEnd();
        CPayloadArchive archive;
        // Opening succeeds for a wrong checksum too: the content is then no longer taken for a
        // tar.
        ASSERT_TRUE(OpenTar(archive, tar));
        FetchedEntry entry = Fetch(archive, 0);
        ASSERT_TRUE(entry.ok);
        if (c.valid) {
            EXPECT_EQ(1, archive.GetEntryCount());
            EXPECT_EQ("a", std::string(entry.name));
            EXPECT_EQ(kData, entry.Bytes());
        } else {
            // No tar: the whole content is the one gzip entry.
            EXPECT_EQ("unknown", std::string(entry.name));
            // In the gzipped run these are the unpacked bytes, not the gzip stream.
            EXPECT_EQ(tar, entry.Bytes());
        }
    }
}

TEST_P(TarReader, KindsAndNames)
{
    // A name of 100 bytes fills the header's name field and leaves no room for a zero byte, so the
    // reader has to stop at the field's width.
    const std::string longName(100, 'L');
    // Typeflag '5' is a directory and '2' a symbolic link, and both report isFile 0. A zero byte
    // is the old mark of a regular file and counts as one, like '0'.
    std::string tar = TarMember("bin/", "", '5') + TarMember("bin/tool", "t", '\0') + TarMember("link", "", '2')
                      + TarMember(longName, "x") + TarEnd();
    CPayloadArchive archive;
    ASSERT_TRUE(OpenTar(archive, tar));
    ASSERT_EQ(4, archive.GetEntryCount());
    const struct {
        std::string name;
        int isFile;
    } expected[] = {{"bin/", 0}, {"bin/tool", 1}, {"link", 0}, {longName, 1}};
    for (int position = 0; position < 4; ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        FetchedEntry entry = Fetch(archive, position);
        ASSERT_TRUE(entry.ok);
        EXPECT_EQ(expected[position].name, std::string(entry.name));
        EXPECT_EQ(expected[position].isFile, entry.isFile);
    }
}

TEST_P(TarReader, CountStopsAtTheFirstInvalidHeader)
{
    // The last value makes the stored checksum five too high, so the header is refused although
    // its other fields are sound.
    fixtures::TarHeader broken{"second", fixtures::TarSize(1), '0', 0, 6, std::string("\0 ", 2), 5};
    std::string tar = TarMember("first", "1") + fixtures::MakeTarHeader(broken) + std::string(512, '2')
                      + TarMember("third", "3") + TarEnd();
    CPayloadArchive archive;
    ASSERT_TRUE(OpenTar(archive, tar));
    // The intact third member is not counted, because the reader does not search for headers
    // behind a broken one.
    EXPECT_EQ(1, archive.GetEntryCount());
    EXPECT_TRUE(Fetch(archive, 0).ok);
    // The broken header acts like an end block: its own position fails without a text, and the
    // position after it sets one.
    EXPECT_FALSE(Fetch(archive, 1).ok);
    EXPECT_STREQ("", archive.GetErrorText());
    EXPECT_FALSE(Fetch(archive, 2).ok);
    EXPECT_STREQ(kTarPositionText, archive.GetErrorText());
}

TEST_P(TarReader, WithoutEndBlocks)
{
    CPayloadArchive archive;
    // Each member takes 1024 bytes, so the content ends at 2048, exactly behind the data of the
    // second. Position 2 lands on that end and fails like an end block, without a text.
    ASSERT_TRUE(OpenTar(archive, TarMember("a", "1") + TarMember("b", std::string(512, 'b'))));
    EXPECT_EQ(2, archive.GetEntryCount());
    FetchedEntry last = Fetch(archive, 1);
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(std::string(512, 'b'), last.Bytes());
    EXPECT_FALSE(Fetch(archive, 2).ok);
    EXPECT_STREQ("", archive.GetErrorText());
}

// A size field that reaches past the content makes its entry fail, whatever its value.
TEST_P(TarReader, SizePastTheEnd)
{
    // The first size is the boundary: 512 bytes follow the header, so 513 is one too many. Eleven
    // octal sevens are 2^33 - 1, which is -1 when cut to 32 bits; rounded up to blocks that gives
    // 0 and would place the next header right on the inner member.
    const struct {
        const char* what;
        std::string sizeField;
    } cases[] = {
        {"one byte past the data", fixtures::TarSize(513)},
        {"a megabyte", fixtures::TarSize(1 << 20)},
        {"eleven sevens", "77777777777"},
        {"twelve sevens", "777777777777"},
        {"minus one", std::string("-1\0", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TarHeader header{"big", c.sizeField, '0', 0, 6, std::string("\0 ", 2), 0};
        // The last member's 512 bytes of data look like a header, and no end blocks follow:
        // a size that wraps the offset around would land on it.
        std::string tar = TarMember("first", "1") + fixtures::MakeTarHeader(header) + TarMember("inner", "");
        CPayloadArchive archive;
        ASSERT_TRUE(OpenTar(archive, tar));
        // The count includes the oversized entry, since its header is valid. Only fetching it
        // fails.
        EXPECT_EQ(2, archive.GetEntryCount());
        EXPECT_TRUE(Fetch(archive, 0).ok);
        FetchedEntry big = Fetch(archive, 1);
        EXPECT_FALSE(big.ok);
        EXPECT_TRUE(big.Untouched());
        EXPECT_STREQ(kTarPositionText, archive.GetErrorText());
        // The inner header must stay out of reach, because a success here would mean that the
        // offset had wrapped.
        EXPECT_FALSE(Fetch(archive, 2).ok);
    }
}

TEST_P(TarReader, ShorterThanOneBlockIsNoTar)
{
    // One byte less than a header block, so there is nothing to check a tar header on and the
    // content becomes a single entry.
    std::string header = TarMember("a", "").substr(0, 511);
    CPayloadArchive archive;
    ASSERT_TRUE(OpenTar(archive, header));
    EXPECT_EQ(1, archive.GetEntryCount());
    FetchedEntry entry = Fetch(archive, 0);
    ASSERT_TRUE(entry.ok);
    EXPECT_EQ("unknown", std::string(entry.name));
    EXPECT_EQ(header, entry.Bytes());
}

}  // namespace
