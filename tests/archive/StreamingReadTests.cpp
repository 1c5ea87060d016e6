#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/DescriptorStream.h"
#include "tests/archive/AllocationProbe.h"
#include "tests/archive/ArchiveTesting.h"

namespace {

using fixtures::TarMember;
using fixtures::ZipEntry;

// Collects what ReadEntry hands out, and checks the order of the calls as they come.
class CollectingSink : public CEntrySink {
public:
    // Stop the read at the start (0) or after this many pieces; -1 never.
    explicit CollectingSink(int stopAfter = -1) : m_stopAfter(stopAfter) {}

    BOOL OnEntryStart(const CString& name, int size, int isFile) override
    {
        ++starts;
        EXPECT_EQ(0u, pieces.size()) << "start after data";
        this->name = std::string(name);
        this->size = size;
        this->isFile = isFile;
        return m_stopAfter != 0;
    }
    BOOL OnEntryData(const BYTE* data, int length) override
    {
        EXPECT_EQ(1, starts) << "data before the start";
        EXPECT_GT(length, 0);
        EXPECT_LE(length, CPayloadArchive::kEntryPieceSize);
        pieces.push_back(length);
        bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        return m_stopAfter < 0 || static_cast<int>(pieces.size()) < m_stopAfter;
    }

    int starts = 0;
    std::string name;
    int size = -7;
    int isFile = -7;
    std::vector<int> pieces;
    std::string bytes;

private:
    int m_stopAfter;
};

class StreamingRead : public ArchiveTest {};

// For every position of every kind of archive, ReadEntry gives what GetEntry gives, or fails
// as it does with the same text.
TEST_F(StreamingRead, GivesWhatGetEntryGives)
{
    const std::string large = fixtures::SampleBytes(200000, 11);
    const std::string ahead = fixtures::SampleBytes(CPayloadArchive::kInflateAheadFrom + 70000, 14);
    std::vector<ZipEntry> entries = {
        {"Optimization.exe", large, true},
        {"inflated ahead", ahead, true},
        {"stored, read ahead", ahead, false},
        {"SpecsList.ini", "[Specs]\r\nCount=2\r\n", false},
        {"exactly one piece", fixtures::SampleBytes(CPayloadArchive::kEntryPieceSize, 12), false},
        {"empty.txt", "", true},
        {"docs/", "", false},
        {"\xE8\xAF\xB4\xE6\x98\x8E.txt", "utf-8 name", true, 0, true},
        {std::string(260, 'n'), "name too long", false},
    };
    fixtures::ZipImage claiming = fixtures::MakeZip({{"a", "fine"}, {"b", fixtures::SampleBytes(3000, 3), true}});
    fixtures::ClaimZipSize(claiming, 1, 0x40000000);
    fixtures::ZipImage flipped = fixtures::MakeZip({{"a", "fine"}, {"b", large, true}});
    flipped.bytes[flipped.dataOffsets[1] + 5000] ^= 0x5A;
    fixtures::ZipImage oneMore = fixtures::MakeZip({{"b", large, true}});
    fixtures::ClaimZipSize(oneMore, 0, static_cast<uint32_t>(large.size() + 1));
    fixtures::ZipImage oneLess = fixtures::MakeZip({{"b", large, true}});
    fixtures::ClaimZipSize(oneLess, 0, static_cast<uint32_t>(large.size() - 1));
    fixtures::ZipImage flippedAhead = fixtures::MakeZip({{"b", ahead, true}, {"a", "after"}});
    flippedAhead.bytes[flippedAhead.dataOffsets[0] + 5000] ^= 0x5A;
    fixtures::ZipImage oneMoreAhead = fixtures::MakeZip({{"b", ahead, true}});
    fixtures::ClaimZipSize(oneMoreAhead, 0, static_cast<uint32_t>(ahead.size() + 1));
    fixtures::ZipImage oneLessAhead = fixtures::MakeZip({{"b", ahead, true}});
    fixtures::ClaimZipSize(oneLessAhead, 0, static_cast<uint32_t>(ahead.size() - 1));
    const std::string tar = TarMember("Optimization.exe", large) + TarMember("bin/", "", '5')
                            + TarMember("empty", "") + TarMember("big", "x", '0') + fixtures::TarEnd();
    std::string tarPastTheEnd = TarMember("first", "1") + TarMember("big", std::string(600, 'b'));
    tarPastTheEnd.resize(tarPastTheEnd.size() - 512);

    const struct {
        const char* what;
        std::string file;
    } archives[] = {
        {"ZIP of every kind of entry", fixtures::MakeZip(entries).bytes},
        {"ZIP of no entries", fixtures::MakeZip({}).bytes},
        {"ZIP claiming a gigabyte", claiming.bytes},
        {"ZIP with a flipped byte", flipped.bytes},
        {"ZIP entry claiming one byte more", oneMore.bytes},
        {"ZIP entry claiming one byte less", oneLess.bytes},
        {"ZIP entry cut short", fixtures::MakeZip({{"cut", large, true, 300}}).bytes},
        {"ZIP with a flipped byte, inflated ahead", flippedAhead.bytes},
        {"ZIP entry claiming one byte more, inflated ahead", oneMoreAhead.bytes},
        {"ZIP entry claiming one byte less, inflated ahead", oneLessAhead.bytes},
        {"ZIP entry cut short, inflated ahead", fixtures::MakeZip({{"cut", ahead, true, 300}}).bytes},
        {"tar", tar},
        {"tar in gzip", fixtures::Gzip(tar)},
        {"tar whose last entry reaches past the end", tarPastTheEnd},
        {"gzip", fixtures::Gzip(large)},
        {"plain file", "plain bytes"},
    };
    for (const auto& a : archives) {
        SCOPED_TRACE(a.what);
        const std::string path = File("payload.bin", a.file);
        // Prefetching each entry first changes nothing that the reader hands out.
        for (bool prefetch : {false, true}) {
            SCOPED_TRACE(prefetch ? "prefetched" : "read directly");
            CPayloadArchive whole;
            CPayloadArchive streamed;
            ASSERT_TRUE(whole.Open(path.c_str()));
            ASSERT_TRUE(streamed.Open(path.c_str()));
            int count = whole.GetEntryCount();
            ASSERT_EQ(count, streamed.GetEntryCount());
            for (int position = -1; position <= count + 1; ++position) {
                SCOPED_TRACE(testing::Message() << "position " << position);
                FetchedEntry entry = Fetch(whole, position);
                CollectingSink sink;
                if (prefetch)
                    streamed.PrefetchEntry(position);
                BOOL read = streamed.ReadEntry(position, sink);
                ASSERT_EQ(entry.ok, read);
                EXPECT_STREQ(whole.GetErrorText(), streamed.GetErrorText());
                if (!read)
                    continue;
                EXPECT_EQ(1, sink.starts);
                EXPECT_EQ(std::string(entry.name), sink.name);
                EXPECT_EQ(entry.size, sink.size);
                EXPECT_EQ(entry.isFile, sink.isFile);
                EXPECT_TRUE(entry.Bytes() == sink.bytes) << sink.bytes.size() << " bytes read";
                EXPECT_EQ(whole.IsEntryNameUtf8(), streamed.IsEntryNameUtf8());
                size_t fullPieces = static_cast<size_t>(entry.size) / CPayloadArchive::kEntryPieceSize;
                EXPECT_GE(sink.pieces.size(), fullPieces) << "pieces larger than the buffer";
            }
        }
    }
}

// A prefetched entry that is not read next is dropped unseen: every other call gives
// what it gives without the prefetch, and the reader goes on as before.
TEST_F(StreamingRead, PrefetchNotReadNext)
{
    const std::string ahead = fixtures::SampleBytes(CPayloadArchive::kInflateAheadFrom + 70000, 15);
    const std::string other = fixtures::SampleBytes(CPayloadArchive::kInflateAheadFrom + 9000, 16);
    const std::string path = File(
        "payload.zip", fixtures::MakeZip({{"first", other, true}, {"second", ahead, true}, {"third", "3"}}).bytes);
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(path.c_str()));
    ASSERT_EQ(3, archive.GetEntryCount());

    archive.PrefetchEntry(1);
    FetchedEntry first = Fetch(archive, 0);
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(first.Bytes() == other);

    archive.PrefetchEntry(1);
    CollectingSink third;
    ASSERT_TRUE(archive.ReadEntry(2, third));
    EXPECT_EQ("3", third.bytes);

    archive.PrefetchEntry(1);
    EXPECT_EQ(3, archive.GetEntryCount());

    archive.PrefetchEntry(0);
    CString name;
    ASSERT_TRUE(archive.GetEntryName(1, name));
    EXPECT_STREQ("second", name);
    archive.PrefetchEntry(0);
    CollectingSink second;
    ASSERT_TRUE(archive.ReadEntry(1, second));
    EXPECT_TRUE(second.bytes == ahead);

    // Past the end: nothing starts, and the last error text stays.
    CollectingSink none;
    EXPECT_FALSE(archive.ReadEntry(5, none));
    const std::string text(archive.GetErrorText());
    archive.PrefetchEntry(7);
    EXPECT_EQ(text, std::string(archive.GetErrorText()));

    archive.PrefetchEntry(1);
    archive.Close();
    ASSERT_TRUE(archive.Open(path.c_str()));
    CollectingSink again;
    ASSERT_TRUE(archive.ReadEntry(1, again));
    EXPECT_TRUE(again.bytes == ahead);
}

// Opening another archive without Close while an entry is prefetched: what is read is
// the new archive's entry, never the one prefetched from the old archive.
TEST_F(StreamingRead, OpenDropsAPrefetchOfTheArchiveBefore)
{
    const std::string before = fixtures::SampleBytes(CPayloadArchive::kInflateAheadFrom + 50000, 17);
    const std::string after = fixtures::SampleBytes(CPayloadArchive::kInflateAheadFrom + 30000, 18);
    const std::string oldPath = File("old.zip", fixtures::MakeZip({{"a", "1"}, {"big", before, true}}).bytes);
    const std::string newPath = File("new.zip", fixtures::MakeZip({{"a", "2"}, {"big", after, true}}).bytes);
    const struct {
        const char* how;
        bool byDescriptor;
    } openings[] = {{"by path", false}, {"by descriptor", true}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.how);
        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(oldPath.c_str()));
        archive.PrefetchEntry(1);
        const int descriptor = opening.byDescriptor ? OpenDescriptorForReading(newPath.c_str()) : -1;
        ASSERT_TRUE(opening.byDescriptor ? archive.OpenDescriptor(descriptor) : archive.Open(newPath.c_str()));
        CollectingSink big;
        ASSERT_TRUE(archive.ReadEntry(1, big));
        EXPECT_EQ(static_cast<int>(after.size()), big.size);
        EXPECT_TRUE(big.bytes == after);
        archive.Close();
        if (descriptor >= 0) CloseDescriptor(descriptor);
    }
}

// The sink stops the read: it fails, leaves the error text alone, and the reader goes on.
TEST_F(StreamingRead, SinkStopsTheRead)
{
    const std::string large = fixtures::SampleBytes(300000, 13);
    const std::string tar = TarMember("big", large) + fixtures::TarEnd();
    const struct {
        const char* what;
        std::string file;
    } archives[] = {
        {"ZIP", fixtures::MakeZip({{"big", large, true}, {"next", "after", false}}).bytes},
        {"tar", tar},
        {"gzip", fixtures::Gzip(large)},
    };
    for (const auto& a : archives) {
        for (int stopAfter : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << a.what << ", stop after " << stopAfter);
            CPayloadArchive archive;
            ASSERT_TRUE(archive.Open(File("payload.bin", a.file).c_str()));
            CollectingSink stopping(stopAfter);
            EXPECT_FALSE(archive.ReadEntry(0, stopping));
            EXPECT_EQ(1, stopping.starts);
            EXPECT_EQ(static_cast<size_t>(stopAfter), stopping.pieces.size());
            EXPECT_STREQ("", archive.GetErrorText());
            CollectingSink again;
            EXPECT_TRUE(archive.ReadEntry(0, again));
            EXPECT_TRUE(large == again.bytes);
            FetchedEntry entry = Fetch(archive, 0);
            ASSERT_TRUE(entry.ok);
            EXPECT_TRUE(large == entry.Bytes());
        }
    }
}

// However large the entry, the read allocates no block larger than a piece, and what
// GetEntry handed out before stays valid.
TEST_F(StreamingRead, LargeEntryInOneBuffer)
{
    const std::string zeros(16 << 20, '\0');
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("large.zip", fixtures::MakeZip({{"small", "kept"}, {"zeros", zeros, true}}).bytes).c_str()));
    FetchedEntry small = Fetch(archive, 0);
    ASSERT_TRUE(small.ok);
    ResetLargestNothrowBlock();
    CollectingSink sink;
    ASSERT_TRUE(archive.ReadEntry(1, sink));
    EXPECT_LE(LargestNothrowBlock(), static_cast<size_t>(CPayloadArchive::kEntryPieceSize));
    EXPECT_EQ(zeros.size(), sink.bytes.size());
    EXPECT_TRUE(zeros == sink.bytes);
    EXPECT_EQ("kept", small.Bytes());
}

TEST_F(StreamingRead, NothingOpened)
{
    CPayloadArchive archive;
    CollectingSink sink;
    EXPECT_FALSE(archive.ReadEntry(0, sink));
    EXPECT_EQ(0, sink.starts);
    EXPECT_STREQ("Archive not opened", archive.GetErrorText());
}

}  // namespace
