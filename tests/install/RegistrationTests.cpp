// The "Language" value and the uninstall entry, read back from HKEY_LOCAL_MACHINE.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/InstallContext.h"
#include "install/Registration.h"

namespace {

const char kProductKey[] = "SOFTWARE\\Vardello Server";

std::string UninstallEntryKey()
{
    return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProductDisplayName;
}

struct Value {
    DWORD type;
    std::string bytes;
    bool operator==(const Value& other) const { return type == other.type && bytes == other.bytes; }
};

// Every value of the key, enumerated, so that extra values show up too.
std::map<std::string, Value> AllValues(const std::string& keyPath)
{
    std::map<std::string, Value> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        BYTE data[1024];
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        values[name] = {type, std::string(reinterpret_cast<const char*>(data), size)};
    }
    RegCloseKey(key);
    return values;
}

std::string SzBytes(const std::string& text)
{
    return text + '\0';
}

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteKeys(); }
    void TearDown() override
    {
        DeleteKeys();
        theContext.installFolder.Empty();
    }
    static void DeleteKeys()
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kProductKey);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, UninstallEntryKey().c_str());
    }
};

TEST_F(RegistrationTest, LanguageValueIsTheCodePageAsDword)
{
    EXPECT_TRUE(WriteLanguageValue(950));
    // A second installation overwrites the first one's value.
    EXPECT_TRUE(WriteLanguageValue(936));

    const std::map<std::string, Value> expected = {{"Language", {REG_DWORD, std::string("\xA8\x03\x00\x00", 4)}}};
    EXPECT_EQ(AllValues(kProductKey), expected);
}

TEST_F(RegistrationTest, UninstallEntryHoldsTheNameAndTheQuotedUninstaller)
{
    const std::string proposed = std::string("D:\\Program Files\\") + kProductDisplayName + "\\";
    // The quoted path adds two quotation marks and "uninstall.exe" (13) to the folder.
    const auto folderForQuotedLength = [](size_t length) { return "D:\\" + std::string(length - 15 - 4, 'f') + "\\"; };
    const struct {
        const char* name;
        std::string folder;
        bool uninstallStringStored;
    } cases[] = {
        {"proposed folder", proposed, true},
        {"quoted path of 254 characters", folderForQuotedLength(254), true},
        {"quoted path of 255 characters", folderForQuotedLength(255), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteKeys();
        theContext.installFolder = c.folder.c_str();
        const std::string quoted = "\"" + c.folder + "uninstall.exe\"";
        ASSERT_EQ(quoted.size() > 254, !c.uninstallStringStored);

        EXPECT_TRUE(RegisterUninstallEntry());

        std::map<std::string, Value> expected = {{"DisplayName", {REG_SZ, SzBytes(kProductDisplayName)}}};
        if (c.uninstallStringStored) expected["UninstallString"] = {REG_SZ, SzBytes(quoted)};
        EXPECT_EQ(AllValues(UninstallEntryKey()), expected);
    }
}

}  // namespace
