#include <gtest/gtest.h>

#include <zlib.h>

#include "archive/GzipFile.h"
#include "tests/archive/ArchiveTesting.h"

namespace {

const char kNotOpenedText[] = "Archive not opened";
const char kUnknownTypeText[] = "Could not determine archive type !";
const char kGzipReadText[] = "Could not read data from gzip archive !";

class GzipReader : public ArchiveTest {};

// Anything readable that is no ZIP is one entry named "unknown" holding the decompressed bytes.
TEST_F(GzipReader, OneEntryOfAnyPosition)
{
    const std::string text = "Vardello\r\n";
    const std::string large = fixtures::SampleBytes(300000, 6);
    const struct {
        const char* what;
        std::string file;
        std::string content;
    } cases[] = {
        {"gzip", fixtures::Gzip(text), text},
        {"gzip larger than its file many times", fixtures::Gzip(std::string(200000, 'a')), std::string(200000, 'a')},
        {"gzip of sample data", fixtures::Gzip(large), large},
        {"two gzip members", fixtures::Gzip("first ") + fixtures::Gzip("second"), "first second"},
        {"an empty member before another", fixtures::Gzip("") + fixtures::Gzip("after"), "after"},
        {"bytes without the magic after the last member", fixtures::Gzip(text) + "not gzip", text},
        {"neither ZIP, gzip nor tar", "plain bytes\x01\x02", "plain bytes\x01\x02"},
        {"one byte, the magic's first", "\x1f", "\x1f"},
        {"plain bytes larger than a read of the file", large, large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(File("payload.bin", c.file).c_str()));
        EXPECT_STREQ("", archive.GetErrorText());
        EXPECT_EQ(1, archive.GetEntryCount());
        for (int position : {0, 1, -1, 99}) {
            FetchedEntry entry = Fetch(archive, position);
            ASSERT_TRUE(entry.ok);
            EXPECT_EQ(c.content, entry.Bytes());
            EXPECT_EQ("unknown", std::string(entry.name));
            EXPECT_EQ(1, entry.isFile);
        }
    }
}

TEST_F(GzipReader, UnreadableContentFailsToOpen)
{
    std::string gzip = fixtures::Gzip(fixtures::SampleBytes(50000, 7));
    std::string badCrc = gzip;
    badCrc[badCrc.size() - 8] ^= 0x01;
    std::string badData = gzip;
    badData[badData.size() / 2] ^= 0xFF;
    std::string badLength = gzip;
    badLength[badLength.size() - 1] ^= 0x01;
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"bad CRC", badCrc},
        {"damaged data", badData},
        {"bad length", badLength},
        {"cut off", gzip.substr(0, gzip.size() - 20)},
        {"cut off in the trailer", gzip.substr(0, gzip.size() - 3)},
        {"a damaged member after a whole one", fixtures::Gzip("a") + "\x1f\x8b damaged"},
        {"empty gzip stream", fixtures::Gzip("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPayloadArchive archive;
        EXPECT_FALSE(archive.Open(File("bad.gz", c.file).c_str()));
        EXPECT_STREQ(kGzipReadText, archive.GetErrorText());
    }
}

TEST_F(GzipReader, NothingToOpen)
{
    CPayloadArchive archive;
    EXPECT_FALSE(archive.Open(MissingFile().c_str()));
    EXPECT_STREQ(kUnknownTypeText, archive.GetErrorText());
    // Never opened: both asks fail by type.
    EXPECT_EQ(-1, archive.GetEntryCount());
    EXPECT_STREQ(kNotOpenedText, archive.GetErrorText());
    archive.Close();
    FetchedEntry entry = Fetch(archive, 0);
    EXPECT_FALSE(entry.ok);
    EXPECT_TRUE(entry.Untouched());
    EXPECT_STREQ(kNotOpenedText, archive.GetErrorText());
}

// The stream stays open until Close, so a second non-ZIP file cannot be opened; a ZIP can.
TEST_F(GzipReader, OpenAgainWithoutClose)
{
    std::string gzip = File("a.gz", fixtures::Gzip("a"));
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(gzip.c_str()));
    EXPECT_FALSE(archive.Open(File("b.gz", fixtures::Gzip("b")).c_str()));
    EXPECT_STREQ(kUnknownTypeText, archive.GetErrorText());
    ASSERT_TRUE(archive.Open(File("c.zip", fixtures::MakeZip({{"c", "zip"}}).bytes).c_str()));
    EXPECT_EQ("zip", Fetch(archive, 0).Bytes());
    archive.Close();
    ASSERT_TRUE(archive.Open(gzip.c_str()));
    EXPECT_EQ("a", Fetch(archive, 0).Bytes());
}

// Close keeps the type, so later asks fail in the way of that type.
TEST_F(GzipReader, AfterClose)
{
    const struct {
        const char* what;
        std::string file;
        int count;
        const char* text;
    } cases[] = {
        {"ZIP", fixtures::MakeZip({{"a", "1"}}).bytes, -1, ""},
        {"gzip", fixtures::Gzip("a"), 1, kGzipReadText},
        {"tar", fixtures::TarMember("a", "1") + fixtures::TarEnd(), -1, kGzipReadText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPayloadArchive archive;
        ASSERT_TRUE(archive.Open(File("payload", c.file).c_str()));
        ASSERT_TRUE(Fetch(archive, 0).ok);
        archive.Close();
        archive.Close();
        EXPECT_STREQ("", archive.GetErrorText());
        EXPECT_EQ(c.count, archive.GetEntryCount());
        FetchedEntry entry = Fetch(archive, 0);
        EXPECT_FALSE(entry.ok);
        EXPECT_TRUE(entry.Untouched());
        EXPECT_STREQ(c.text, archive.GetErrorText());
    }
}

TEST_F(GzipReader, ErrorTextLastsUntilClose)
{
    CPayloadArchive archive;
    ASSERT_TRUE(archive.Open(File("three.zip", fixtures::MakeZip({{"a", "1"}}).bytes).c_str()));
    EXPECT_FALSE(Fetch(archive, 5).ok);
    ASSERT_TRUE(Fetch(archive, 0).ok);
    EXPECT_STREQ("Could not get file at the specified position from the archive !", archive.GetErrorText());
    archive.Close();
    EXPECT_STREQ("", archive.GetErrorText());
}

// Small reads step over the members' boundaries; an error stays.
TEST_F(GzipReader, StreamReadsInPieces)
{
    std::string damaged = fixtures::Gzip(fixtures::SampleBytes(5000, 3));
    damaged[damaged.size() / 2] ^= 0xFF;
    const struct {
        const char* what;
        std::string file;
        std::string content;
        int last;  // what the read after the content gives
    } cases[] = {
        {"members", fixtures::Gzip("first ") + fixtures::Gzip("") + fixtures::Gzip("second"), "first second", 0},
        {"plain bytes", "plain bytes", "plain bytes", 0},
        {"damaged", damaged, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGzipFile reader;
        ASSERT_TRUE(reader.Open(File("pieces.gz", c.file).c_str(), CCompressedFile::ModeRead));
        std::string read;
        BYTE buffer[5];
        int got;
        while ((got = reader.Read(buffer, sizeof buffer)) > 0)
            read.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(got));
        EXPECT_EQ(c.last, got);
        EXPECT_EQ(c.last, reader.Read(buffer, sizeof buffer));
        if (c.last == 0) {
            EXPECT_EQ(c.content, read);
        }
        EXPECT_TRUE(reader.Close());
    }
}

// The writing side of the stream and the modes it refuses.
TEST_F(GzipReader, StreamWriteAndRead)
{
    std::string path = m_folder + "/written.gz";
    CGzipFile writer;
    EXPECT_FALSE(writer.Open(path.c_str(), 3));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Close());
    ASSERT_TRUE(writer.Open(path.c_str(), CCompressedFile::ModeWrite));
    EXPECT_FALSE(writer.Open(path.c_str(), CCompressedFile::ModeWrite));
    EXPECT_EQ(Z_OK, writer.ApplyCompression());
    const BYTE bytes[] = {'S', 'p', 'e', 'c', 's'};
    EXPECT_TRUE(writer.Write(bytes, sizeof bytes));
    EXPECT_TRUE(writer.WriteString("List.ini"));
    BYTE buffer[16];
    EXPECT_EQ(0, writer.Read(buffer, sizeof buffer));
    BYTE* content = nullptr;
    int size = -1;
    EXPECT_FALSE(writer.ReadAll(&content, &size));
    EXPECT_EQ(0, size);
    EXPECT_TRUE(writer.Close());

    CGzipFile reader;
    ASSERT_TRUE(reader.Open(path.c_str(), CCompressedFile::ModeRead));
    EXPECT_FALSE(reader.Write(bytes, sizeof bytes));
    EXPECT_NE(Z_OK, reader.ApplyCompression());
    ASSERT_TRUE(reader.ReadAll(&content, &size));
    EXPECT_EQ("SpecsList.ini", std::string(reinterpret_cast<char*>(content), static_cast<size_t>(size)));
    delete[] content;
    EXPECT_EQ(0, reader.Read(buffer, sizeof buffer));
    EXPECT_TRUE(reader.Close());
    EXPECT_FALSE(reader.Open(MissingFile().c_str(), CCompressedFile::ModeRead));
}

}  // namespace
