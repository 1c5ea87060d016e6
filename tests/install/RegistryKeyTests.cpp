// CRegistryKey against the real registry, below HKEY_CURRENT_USER\Software\SetupTests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "install/RegistryKey.h"

namespace {

const char kTestsKey[] = "Software\\SetupTests";
const char kTestKey[] = "Software\\SetupTests\\RegistryKey";

struct StoredValue {
    LONG result = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::string bytes;
};

StoredValue ReadValue(const char* keyPath, const char* name)
{
    StoredValue value;
    HKEY key = nullptr;
    value.result = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key);
    if (value.result != ERROR_SUCCESS) return value;
    DWORD size = 0;
    value.result = RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size);
    if (value.result == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.result = RegQueryValueExA(key, name, nullptr, &value.type,
                                        reinterpret_cast<BYTE*>(&value.bytes[0]), &size);
    }
    RegCloseKey(key);
    return value;
}

void CreateKeyWithValue(const char* keyPath, const char* name, const char* text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
    RegCloseKey(key);
}

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        // Only when no other test left keys there.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestsKey);
    }
};

TEST_F(RegistryKeyTest, StringValuesUpTo254CharactersAreStoredWithTheirTerminator)
{
    const struct {
        int length;
        BOOL lazyWrite;
        BOOL accepted;
    } cases[] = {
        {0, TRUE, TRUE}, {254, TRUE, TRUE}, {254, FALSE, TRUE}, {255, TRUE, FALSE}, {255, FALSE, FALSE},
        {1000, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + (c.lazyWrite ? "" : ", flushed"));
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        const std::string text(c.length, 'v');
        CRegistryKey key;
        ASSERT_TRUE(key.Open(kTestKey, TRUE));
        key.m_bLazyWrite = c.lazyWrite;

        EXPECT_EQ(key.SetStringValue("Text", text.c_str()), c.accepted);

        const StoredValue stored = ReadValue(kTestKey, "Text");
        if (c.accepted) {
            ASSERT_EQ(stored.result, ERROR_SUCCESS);
            EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(stored.bytes, text + '\0');
        } else {
            EXPECT_EQ(stored.result, ERROR_FILE_NOT_FOUND);
        }
    }
}

TEST_F(RegistryKeyTest, DwordValueIsStoredAsFourLittleEndianBytes)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open(kTestKey, TRUE));

    EXPECT_TRUE(key.SetDwordValue("Language", 936));

    const StoredValue stored = ReadValue(kTestKey, "Language");
    ASSERT_EQ(stored.result, ERROR_SUCCESS);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored.bytes, std::string("\xA8\x03\x00\x00", 4));
}

TEST_F(RegistryKeyTest, WritesWithoutACurrentKeyFail)
{
    const std::string subKey = std::string(kTestKey) + "\\Sub";
    struct Case {
        const char* name;
        std::function<void(CRegistryKey&)> prepare;
    };
    const std::vector<Case> cases = {
        {"fresh object", [](CRegistryKey&) {}},
        {"empty path opened",
         [](CRegistryKey& key) {
             ASSERT_TRUE(key.SetRootKey(HKEY_CURRENT_USER));
             EXPECT_TRUE(key.Open("", TRUE));
             EXPECT_EQ(key.m_hKey, nullptr);
             EXPECT_TRUE(key.m_strKeyPath.IsEmpty());
         }},
        {"closed after a successful open",
         [&subKey](CRegistryKey& key) {
             ASSERT_TRUE(key.Open(subKey.c_str(), TRUE));
             key.Close();
         }},
        {"failed open", [&subKey](CRegistryKey& key) { EXPECT_FALSE(key.Open((subKey + "\\Missing").c_str(), FALSE)); }},
        {"failed open, flushing",
         [&subKey](CRegistryKey& key) {
             key.m_bLazyWrite = FALSE;
             EXPECT_FALSE(key.Open((subKey + "\\Missing").c_str(), FALSE));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRegistryKey key;
        c.prepare(key);

        EXPECT_FALSE(key.SetStringValue("Text", "value"));
        EXPECT_FALSE(key.SetDwordValue("Number", 1));
    }
    // Nothing landed in the key that was opened and closed.
    EXPECT_EQ(ReadValue(subKey.c_str(), "Text").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadValue(subKey.c_str(), "Number").result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeyTest, OnlyThePredefinedRootsAreAccepted)
{
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root));
        CRegistryKey key;
        EXPECT_TRUE(key.SetRootKey(root));
        EXPECT_EQ(key.m_hRootKey, root);
        EXPECT_EQ(key.m_hKey, root);
    }

    for (HKEY other : {HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, reinterpret_cast<HKEY>(0x1234),
                       static_cast<HKEY>(nullptr)}) {
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(other));
        CRegistryKey key;
        ASSERT_TRUE(key.Open(kTestKey, TRUE));
        const HKEY opened = key.m_hKey;

        EXPECT_FALSE(key.SetRootKey(other));

        EXPECT_EQ(key.m_hRootKey, HKEY_CURRENT_USER);
        EXPECT_EQ(key.m_hKey, opened);
        EXPECT_TRUE(key.SetStringValue("StillHere", "yes"));
        EXPECT_EQ(ReadValue(kTestKey, "StillHere").bytes, std::string("yes", 4));
    }
}

TEST_F(RegistryKeyTest, OpeningWithCreateKeepsWhatTheKeyHolds)
{
    CreateKeyWithValue(kTestKey, "Kept", "old");
    const std::string deeper = std::string(kTestKey) + "\\New\\Deeper";

    CRegistryKey key;
    ASSERT_TRUE(key.SetRootKey(HKEY_CURRENT_USER));
    ASSERT_TRUE(key.Open(kTestKey, TRUE));
    EXPECT_EQ(std::string(key.m_strKeyPath), kTestKey);
    EXPECT_TRUE(key.SetStringValue("Added", "new"));
    // A missing key is created with the keys above it.
    ASSERT_TRUE(key.Open(deeper.c_str(), TRUE));
    EXPECT_TRUE(key.SetDwordValue("Number", 7));

    EXPECT_EQ(ReadValue(kTestKey, "Kept").bytes, std::string("old", 4));
    EXPECT_EQ(ReadValue(kTestKey, "Added").bytes, std::string("new", 4));
    EXPECT_EQ(ReadValue(deeper.c_str(), "Number").bytes, std::string("\x07\x00\x00\x00", 4));
}

TEST_F(RegistryKeyTest, LastErrorComesOnlyFromOpeningWithoutCreate)
{
    CreateKeyWithValue(kTestKey, "Kept", "old");
    const std::string missing = std::string(kTestKey) + "\\Missing";
    const LONG untouched = 12345;
    const struct {
        const char* name;
        std::string path;
        BOOL create;
        BOOL opened;
        LONG lastError;
    } cases[] = {
        {"missing key, open only", missing, FALSE, FALSE, ERROR_FILE_NOT_FOUND},
        {"existing key, open only", kTestKey, FALSE, TRUE, ERROR_SUCCESS},
        {"existing key, create", kTestKey, TRUE, TRUE, untouched},
        // A leading backslash makes the platform refuse the path.
        {"bad path, create", "\\" + missing, TRUE, FALSE, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRegistryKey key;
        key.m_lLastError = untouched;

        EXPECT_EQ(key.Open(c.path.c_str(), c.create), c.opened);

        EXPECT_EQ(key.m_lLastError, c.lastError);
        EXPECT_EQ(key.m_hKey != nullptr, c.opened != FALSE);
    }
    HKEY created = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, missing.c_str(), 0, KEY_READ, &created), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeyTest, CloseAndDestructionReleaseTheKey)
{
    HKEY released = nullptr;
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Open(kTestKey, TRUE));
        released = key.m_hKey;
    }
    EXPECT_EQ(RegQueryInfoKeyA(released, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);

    CRegistryKey key;
    ASSERT_TRUE(key.Open(kTestKey, TRUE));
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
    EXPECT_EQ(key.m_hKey, nullptr);
    EXPECT_EQ(std::string(key.m_strKeyPath), kTestKey);
    // Closing again passes the null key on and returns the platform's answer.
    EXPECT_EQ(key.Close(), ERROR_INVALID_HANDLE);
}

}  // namespace
