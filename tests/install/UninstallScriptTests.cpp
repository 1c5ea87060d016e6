// The uninstall script's line formats, the uninstaller text block and the folder joining.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/InstallContext.h"
#include "install/FolderPath.h"
#include "install/UninstallScript.h"
#include "tests/install/ExpectedScript.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UninstallScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = ::testing::TempDir() + "uninstall-script-test.ini";
        theContext.installFolder.Empty();
    }
    void TearDown() override
    {
        theContext.uninstallScript.Close();
        std::remove(m_path.c_str());
    }
    void OpenScript()
    {
        ASSERT_TRUE(theContext.uninstallScript.Open(m_path.c_str(),
                                                    CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    }
    // Closing writes out what the file still buffers.
    std::string ClosedScriptBytes()
    {
        theContext.uninstallScript.Close();
        return ReadFile(m_path);
    }

    std::string m_path;
};

TEST_F(UninstallScriptTest, EachLineKindIsWrittenAsItStandsWithCrLf)
{
    struct Case {
        const char* name;
        std::function<void()> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"registry key", [] { WriteRegistryKeyLine("SOFTWARE", "Name,With Comma"); },
         "J0,2,SOFTWARE\\Name,With Comma,\r\n"},
        {"display name value", [] { WriteDisplayNameLine("Software\\Uninstall", "P"); },
         "J0,2,Software\\Uninstall\\P\\DisplayName,\r\n"},
        {"uninstall string value", [] { WriteUninstallStringLine("Software\\Uninstall", "P"); },
         "J0,2,Software\\Uninstall\\P\\UninstallString,\r\n"},
        // A path is data, never a format: "%s" and commas stay unchanged.
        {"file by full path", [] { WriteFileLine("D:\\a,b\\100%s%d.txt"); }, "P0,D:\\a,b\\100%s%d.txt,0\r\n"},
        {"file in folder", [] { WriteFileLine("D:\\Tools\\", "Optimize.ini"); }, "P0,D:\\Tools\\Optimize.ini,0\r\n"},
        {"folder by full path", [] { WriteFolderLine("D:\\Tools"); }, "U0,D:\\Tools,0\r\n"},
        {"folder in parent", [] { WriteFolderLine("C:\\Programs\\", "Group"); }, "U0,C:\\Programs\\Group,0\r\n"},
        {"text keeps its placeholders", [] { WriteTextLine("A36,Can't copy file %s to %s"); },
         "A36,Can't copy file %s to %s\r\n"},
        // Code page 936 bytes, including a trail byte that equals a backslash (5C).
        {"code page 936 bytes", [] { WriteFileLine("C:\\\xD3\xC5\xBB\xAF\xC8\xED\xBC\xFE\x95\x5C.lnk"); },
         "P0,C:\\\xD3\xC5\xBB\xAF\xC8\xED\xBC\xFE\x95\x5C.lnk,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScript();
        c.write();
        EXPECT_EQ(ClosedScriptBytes(), c.expected);
    }
}

// The script of an installation into the proposed folder, with the shell's folders of
// a typical user: the lines of the destination page, the installation run and the
// shortcut step, in the order those steps write them.
TEST_F(UninstallScriptTest, WholeScriptOfAnInstallationIsExact)
{
    const std::string product = kProductDisplayName;
    const std::string folder = "D:\\Program Files\\" + product + "\\";
    const std::string uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const std::string programs = "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\";
    const std::string group = programs + product;
    const std::string mainLink = kMainProgramLink;
    const std::string uninstallLink = kUninstallerLink;
    const std::string desktopLink = "C:\\Users\\user\\Desktop\\" + mainLink;
    theContext.installFolder = folder.c_str();

    OpenScript();
    WriteRegistryKeyLine("SOFTWARE", kProductDisplayName);
    WriteDisplayNameLine(uninstallKey.c_str(), kProductDisplayName);
    WriteUninstallStringLine(uninstallKey.c_str(), kProductDisplayName);
    WriteRegistryKeyLine(uninstallKey.c_str(), kProductDisplayName);
    for (const char* name : {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"}) {
        WriteFileLine((folder + name).c_str());
    }
    for (const char* name : {"SpecsList.ini", "Optimize.ini", "uninstall.ini"}) WriteFileLine(folder.c_str(), name);
    WriteFolderLine(folder.substr(0, folder.size() - 1).c_str());
    WriteFileLine((group + "\\" + mainLink).c_str());
    WriteFileLine((group + "\\" + uninstallLink).c_str());
    WriteFolderLine(programs.c_str(), kProductDisplayName);
    WriteFileLine(desktopLink.c_str());
    WriteUninstallerTexts();

    std::vector<std::string> expected = {
        "J0,2,SOFTWARE\\" + product + ",",
        "J0,2," + uninstallKey + "\\" + product + "\\DisplayName,",
        "J0,2," + uninstallKey + "\\" + product + "\\UninstallString,",
        "J0,2," + uninstallKey + "\\" + product + ",",
        "P0," + folder + "SpecsList.ini,0",
        "P0," + folder + "Optimization.dll,0",
        "P0," + folder + "Optimization.exe,0",
        "P0," + folder + "uninstall.exe,0",
        "P0," + folder + "SpecsList.ini,0",
        "P0," + folder + "Optimize.ini,0",
        "P0," + folder + "uninstall.ini,0",
        "U0,D:\\Program Files\\" + product + ",0",
        "P0," + group + "\\" + mainLink + ",0",
        "P0," + group + "\\" + uninstallLink + ",0",
        "U0," + group + ",0",
        "P0," + desktopLink + ",0",
    };
    const std::vector<std::string> texts = ExpectedUninstallerTexts();
    expected.insert(expected.end(), texts.begin(), texts.end());
    ASSERT_EQ(expected.size(), 36u);
    EXPECT_EQ(ClosedScriptBytes(), ScriptBytes(expected));
}

TEST_F(UninstallScriptTest, NothingIsWrittenWhileTheScriptIsNotOpen)
{
    OpenScript();
    ClosedScriptBytes();
    theContext.installFolder = "D:\\Tools\\";

    WriteRegistryKeyLine("SOFTWARE", kProductDisplayName);
    WriteDisplayNameLine("Software", "P");
    WriteUninstallStringLine("Software", "P");
    WriteFileLine("D:\\Tools\\a.exe");
    WriteFileLine("D:\\Tools\\", "a.ini");
    WriteFolderLine("D:\\Tools");
    WriteFolderLine("C:\\Programs\\", "Group");
    WriteTextLine("A13,OK");
    WriteUninstallerTexts();

    EXPECT_FALSE(theContext.uninstallScript.IsOpen());
    EXPECT_EQ(ReadFile(m_path), "");
}

#ifndef _WIN32
// Reading the open file from beside the writer; on Windows the script shares with nobody.
TEST_F(UninstallScriptTest, EachLineReachesTheFileAsItIsWritten)
{
    OpenScript();
    std::string expected;
    for (const char* path : {"D:\\Tools\\a.exe", "D:\\Tools\\b.dll"}) {
        EXPECT_TRUE(WriteFileLine(path));
        expected += std::string("P0,") + path + ",0\r\n";
        EXPECT_EQ(ReadFile(m_path), expected) << "a killed setup keeps every line written";
    }
    EXPECT_TRUE(FlushUninstallScript());
}

TEST_F(UninstallScriptTest, LineThatCannotBeWrittenIsReported)
{
    // A device that takes no byte, as a full disk would.
    ASSERT_TRUE(theContext.uninstallScript.Open("/dev/full", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_FALSE(WriteFileLine("D:\\Tools\\a.exe"));
    EXPECT_FALSE(WriteUninstallerTexts());
    EXPECT_FALSE(FlushUninstallScript());
}
#endif

TEST_F(UninstallScriptTest, FlushWithoutAnOpenScriptHasNothingToLose)
{
    EXPECT_TRUE(FlushUninstallScript());
    OpenScript();
    EXPECT_TRUE(WriteTextLine("A13,OK"));
    EXPECT_TRUE(FlushUninstallScript());
    EXPECT_EQ(ClosedScriptBytes(), "A13,OK\r\n");
}

TEST(FolderPathTest, ExactlyOneBackslashEndsTheFolder)
{
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {
        {"C:\\Users\\user\\Start Menu\\Programs", "C:\\Users\\user\\Start Menu\\Programs\\"},
        {"C:\\Users\\user\\Start Menu\\Programs\\", "C:\\Users\\user\\Start Menu\\Programs\\"},
        {"C:\\", "C:\\"},
        // A last character whose second byte is 5C (誠) is no backslash.
        {"C:\\Users\\\xD5\x5C", "C:\\Users\\\xD5\x5C\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(std::string(WithTrailingBackslash(c.folder)), c.expected);
    }
}

}  // namespace
