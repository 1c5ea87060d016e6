// Reading an archive through a descriptor its caller holds: the same entries as by
// path for every kind, names alone without data, and nothing opened again by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "archive/DescriptorStream.h"
#include "tests/archive/ArchiveTesting.h"

namespace {

int OpenForReading(const std::string& path)
{
#ifdef _WIN32
    return _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    return open(path.c_str(), O_RDONLY);
#endif
}

void CloseDescriptor(int descriptor)
{
#ifdef _WIN32
    _close(descriptor);
#else
    close(descriptor);
#endif
}

class DescriptorReader : public ArchiveTest {};

TEST_F(DescriptorReader, ReadsEveryKindAsOpeningByPathDoes)
{
    const std::vector<fixtures::ZipEntry> entries = {
        {"Optimization.exe", fixtures::SampleBytes(70000, 1), true},
        {"docs/", "", false},
        {"docs/readme.txt", fixtures::SampleBytes(3000, 2), false},
    };
    const std::string tar = fixtures::TarMember("a.txt", "alpha") + fixtures::TarMember("b/", "", '5') +
                            fixtures::TarMember("b/c.txt", "gamma") + fixtures::TarEnd();
    const std::pair<const char*, std::string> kinds[] = {
        {"zip", fixtures::MakeZip(entries).bytes},
        {"zip without entries", fixtures::MakeZip({}).bytes},
        {"gzip", fixtures::Gzip("one stream of bytes")},
        {"tar in gzip", fixtures::Gzip(tar)},
        {"plain tar", tar},
        {"plain bytes", "neither zip nor gzip"},
        {"zip cut before its end", fixtures::MakeZip(entries).bytes.substr(0, 200)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        const std::string path = File("archive.bin", kind.second);
        CPayloadArchive byPath, byDescriptor;
        const int descriptor = OpenForReading(path);
        ASSERT_GE(descriptor, 0);
        const BOOL opened = byPath.Open(path.c_str());
        ASSERT_EQ(opened, byDescriptor.OpenDescriptor(descriptor));
        EXPECT_EQ(std::string(byPath.GetErrorText()), std::string(byDescriptor.GetErrorText()));
        if (opened) {
            const int count = byPath.GetEntryCount();
            ASSERT_EQ(count, byDescriptor.GetEntryCount());
            for (int position = 0; position < count; ++position) {
                SCOPED_TRACE(position);
                FetchedEntry expected = Fetch(byPath, position);
                CString name;
                ASSERT_TRUE(byDescriptor.GetEntryName(position, name)) << "the name alone comes first";
                FetchedEntry entry = Fetch(byDescriptor, position);
                ASSERT_TRUE(expected.ok);
                ASSERT_TRUE(entry.ok);
                EXPECT_EQ(expected.Bytes(), entry.Bytes());
                EXPECT_EQ(std::string(expected.name), std::string(entry.name));
                EXPECT_EQ(std::string(expected.name), std::string(name));
            }
        }
        byDescriptor.Close();
        byPath.Close();
        char first = 0;
        EXPECT_EQ(static_cast<long long>(kind.second.size()), DescriptorLength(descriptor))
            << "the descriptor stays the caller's, open";
        EXPECT_EQ(1u, ReadDescriptorHead(descriptor, &first, 1));
        EXPECT_EQ(kind.second[0], first);
        CloseDescriptor(descriptor);
    }
}

TEST_F(DescriptorReader, NameAloneFailsAsTheWholeEntryWould)
{
    fixtures::ZipImage zip = fixtures::MakeZip({{"fine.txt", "x"}, {std::string(260, 'n'), "too long a name"}});
    const int descriptor = OpenForReading(File("names.zip", zip.bytes));
    CPayloadArchive archive;
    ASSERT_TRUE(archive.OpenDescriptor(descriptor));
    CString name;
    EXPECT_FALSE(archive.GetEntryName(1, name));
    EXPECT_STREQ("Could not unzip file at the specified position from the archive !", archive.GetErrorText());
    EXPECT_FALSE(archive.GetEntryName(2, name));
    EXPECT_STREQ("Could not get file at the specified position from the archive !", archive.GetErrorText());
    ASSERT_TRUE(archive.GetEntryName(0, name));
    EXPECT_EQ(std::string("fine.txt"), std::string(name));
    archive.Close();
    CloseDescriptor(descriptor);

    CPayloadArchive never;
    EXPECT_FALSE(never.GetEntryName(0, name));
    EXPECT_STREQ("Archive not opened", never.GetErrorText());
}

#ifndef _WIN32
// Another file put in its place by name changes nothing that is read (on Windows the
// caller's share mode keeps the name from being taken over while it is held).
TEST_F(DescriptorReader, WhatIsReadIsTheFileHeldNotTheName)
{
    const std::string path = File("held.zip", fixtures::MakeZip({{"a.txt", "held"}}).bytes);
    const int descriptor = OpenForReading(path);
    const std::string other = File("other.zip", fixtures::MakeZip({{"a.txt", "swapped"}, {"b.txt", "more"}}).bytes);
    ASSERT_EQ(0, std::rename(other.c_str(), path.c_str()));

    CPayloadArchive archive;
    ASSERT_TRUE(archive.OpenDescriptor(descriptor));
    ASSERT_EQ(1, archive.GetEntryCount());
    FetchedEntry entry = Fetch(archive, 0);
    ASSERT_TRUE(entry.ok);
    EXPECT_EQ("held", entry.Bytes());
    archive.Close();
    CloseDescriptor(descriptor);
}
#endif

}  // namespace
