// The test fixture of the archive reader's tests: a temporary folder and an entry fetcher.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "archive/PayloadArchive.h"
#include "tests/archive/ArchiveFixtures.h"

// What GetEntry handed out; the outputs start as marks that tell whether it wrote them.
struct FetchedEntry {
    BOOL ok = FALSE;
    BYTE* data = reinterpret_cast<BYTE*>(&untouched);
    int size = -7;
    int isFile = -7;
    CString name = "untouched";
    static int untouched;

    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)); }
    bool Untouched() const
    {
        return data == reinterpret_cast<const BYTE*>(&untouched) && size == -7 && isFile == -7 && name == "untouched";
    }
};

inline int FetchedEntry::untouched = 0;

inline FetchedEntry Fetch(CPayloadArchive& archive, int position)
{
    FetchedEntry entry;
    entry.ok = archive.GetEntry(position, &entry.data, &entry.size, &entry.isFile, entry.name);
    return entry;
}

class ArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fixtures::MakeTempFolder();
        ASSERT_FALSE(m_folder.empty());
    }
    void TearDown() override { fixtures::RemoveTempFolder(m_folder); }

    std::string File(const std::string& name, const std::string& bytes)
    {
        return fixtures::WriteFile(m_folder, name, bytes);
    }
    std::string MissingFile() const { return m_folder + "/missing.bin"; }

    std::string m_folder;
};
