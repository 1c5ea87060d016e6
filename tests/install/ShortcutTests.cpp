// Shortcuts and their script lines: with the shell's own folders, with fixed folders
// through the lookup seam, and the opening of the script file.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/InstallContext.h"
#include "install/Registration.h"
#include "install/UninstallScript.h"
#include "install/UninstallScriptFile.h"
#include "tests/install/ExpectedScript.h"

namespace {

// Start-up initialises COM for the user-interface thread; the tests' thread needs it too.
class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const comEnvironment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring Wide(const std::string& text)
{
    wchar_t wide[1024] = {};
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 1024);
    return wide;
}

std::set<std::wstring> FolderEntries(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) names.insert(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The target a shortcut file opens, or empty when it cannot be loaded.
std::string ShortcutTarget(const std::wstring& shortcutPath)
{
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link)))) {
        return "";
    }
    std::string target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        char path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(shortcutPath.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) {
            target = path;
        }
        file->Release();
    }
    link->Release();
    return target;
}

// A folder of the test's own below the temporary folder, holding an install folder
// with the two shortcut targets.
class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), 936u) << "run with LC_ALL=zh_CN.UTF-8: the shortcut names are code page 936";
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_root = std::string(temp) + "SetupTests-shortcuts";
        DeleteTree(Wide(m_root));
        ASSERT_TRUE(CreateDirectoryA(m_root.c_str(), nullptr));
        m_installFolder = m_root + "\\Product\\";
        ASSERT_TRUE(CreateDirectoryA(m_installFolder.c_str(), nullptr));
        WriteFile(m_installFolder + "Optimization.exe", "");
        WriteFile(m_installFolder + "uninstall.exe", "");
        theContext.installFolder = m_installFolder.c_str();
    }
    void TearDown() override
    {
        theContext.uninstallScript.Close();
        theContext.installFolder.Empty();
        DeleteTree(Wide(m_root));
    }
    std::string ClosedScriptBytes()
    {
        theContext.uninstallScript.Close();
        return ReadFile(m_installFolder + "uninstall.ini");
    }

    std::string m_root;
    std::string m_installFolder;
};

TEST_F(ShortcutTest, ShellFoldersGetTheGroupOnceAndThreeChineseNamedShortcuts)
{
    wchar_t programs[MAX_PATH];
    wchar_t desktop[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, programs, CSIDL_PROGRAMS, FALSE));
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
    const std::wstring group = std::wstring(programs) + L"\\青禾钢结构网架排料优化软件4.8";
    const std::wstring desktopLink = std::wstring(desktop) + L"\\优化软件.lnk";
    DeleteTree(group);
    DeleteFileW(desktopLink.c_str());

    // A second installation reuses the group and replaces the shortcuts.
    EXPECT_TRUE(CreateShortcuts());
    EXPECT_TRUE(CreateShortcuts());

    EXPECT_EQ(FolderEntries(group), (std::set<std::wstring>{L"优化软件.lnk", L"卸载.lnk"}));
    EXPECT_EQ(ShortcutTarget(group + L"\\优化软件.lnk"), m_installFolder + "Optimization.exe");
    EXPECT_EQ(ShortcutTarget(group + L"\\卸载.lnk"), m_installFolder + "uninstall.exe");
    EXPECT_EQ(ShortcutTarget(desktopLink), m_installFolder + "Optimization.exe");
    EXPECT_FALSE(theContext.uninstallScript.IsOpen());

    DeleteTree(group);
    DeleteFileW(desktopLink.c_str());
}

// Folders handed to CreateShortcutsWith; null when the shell cannot give that folder.
const char* g_programsFolder;
const char* g_desktopFolder;

BOOL FixedFolders(int csidl, CString* path)
{
    const char* folder = csidl == CSIDL_PROGRAMS ? g_programsFolder
                         : csidl == CSIDL_DESKTOPDIRECTORY ? g_desktopFolder
                                                           : nullptr;
    if (!folder) return FALSE;
    *path = folder;
    return TRUE;
}

TEST_F(ShortcutTest, ScriptLinesFollowEveryAttemptInOrder)
{
    const std::string programs = m_root + "\\Programs";
    const std::string programsWithBackslash = programs + "\\";
    const std::string desktop = m_root + "\\Desktop";
    const std::string group = programs + "\\" + kProductDisplayName;
    const std::string groupMainLink = group + "\\" + kMainProgramLink;
    const std::string groupUninstallerLink = group + "\\" + kUninstallerLink;
    const std::string desktopLink = desktop + "\\" + kMainProgramLink;
    const std::string firstLine = std::string("J0,2,SOFTWARE\\") + kProductDisplayName + ",";

    std::vector<std::string> groupLines = {"P0," + groupMainLink + ",0", "P0," + groupUninstallerLink + ",0",
                                           "U0," + group + ",0"};
    std::vector<std::string> allLines = groupLines;
    allLines.push_back("P0," + desktopLink + ",0");
    for (const std::string& text : ExpectedUninstallerTexts()) allLines.push_back(text);

    const struct {
        const char* name;
        const char* programsFolder;
        const char* desktopFolder;
        bool groupBlockedByFile;
        BOOL result;
        const std::vector<std::string>& lines;
        bool groupShortcutsSaved;
        bool desktopShortcutSaved;
    } cases[] = {
        {"folders as the shell gives them", programs.c_str(), desktop.c_str(), false, TRUE, allLines, true, true},
        {"programs folder ending in a backslash", programsWithBackslash.c_str(), desktop.c_str(), false, TRUE,
         allLines, true, true},
        {"group folder cannot be created", programs.c_str(), desktop.c_str(), true, TRUE, allLines, false, true},
        {"no desktop folder", programs.c_str(), nullptr, false, FALSE, groupLines, true, false},
        {"no programs folder", nullptr, desktop.c_str(), false, FALSE, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteTree(Wide(programs));
        DeleteTree(Wide(desktop));
        ASSERT_TRUE(CreateDirectoryA(programs.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(desktop.c_str(), nullptr));
        if (c.groupBlockedByFile) WriteFile(group, "a file where the group folder belongs");
        g_programsFolder = c.programsFolder;
        g_desktopFolder = c.desktopFolder;
        // What the destination page has done before: script opened, first line written.
        ASSERT_TRUE(OpenUninstallScript(m_installFolder.c_str()));
        WriteRegistryKeyLine("SOFTWARE", kProductDisplayName);

        EXPECT_EQ(CreateShortcutsWith(FixedFolders), c.result);

        std::vector<std::string> expected = {firstLine};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(ClosedScriptBytes(), ScriptBytes(expected));
        EXPECT_EQ(Exists(groupMainLink), c.groupShortcutsSaved);
        EXPECT_EQ(Exists(groupUninstallerLink), c.groupShortcutsSaved);
        EXPECT_EQ(Exists(desktopLink), c.desktopShortcutSaved);
    }
}

TEST_F(ShortcutTest, ScriptOfAnEarlierInstallationIsReplacedEvenWhenReadOnly)
{
    const std::string scriptPath = m_installFolder + "uninstall.ini";
    WriteFile(scriptPath, "J0,2,SOFTWARE\\Old,\r\nP0,D:\\Old\\a.exe,0\r\n");
    ASSERT_TRUE(SetFileAttributesA(scriptPath.c_str(), FILE_ATTRIBUTE_READONLY));

    ASSERT_TRUE(OpenUninstallScript(m_installFolder.c_str()));
    EXPECT_FALSE(GetFileAttributesA(scriptPath.c_str()) & FILE_ATTRIBUTE_READONLY);
    WriteFileLine("D:\\New\\b.exe");

    EXPECT_EQ(ClosedScriptBytes(), "P0,D:\\New\\b.exe,0\r\n");
}

TEST_F(ShortcutTest, ScriptInAMissingFolderStaysNotOpen)
{
    EXPECT_FALSE(OpenUninstallScript((m_root + "\\Missing\\").c_str()));
    EXPECT_FALSE(theContext.uninstallScript.IsOpen());
    EXPECT_FALSE(Exists(m_root + "\\Missing"));
}

TEST_F(ShortcutTest, ShellLinkReportsOnlyWhatItCouldNotAttempt)
{
    const std::string target = m_installFolder + "Optimization.exe";
    const std::string tooLong = m_root + "\\" + std::string(MAX_PATH, 'n') + ".lnk";
    const struct {
        const char* name;
        std::string shortcutPath;
        BOOL result;
        bool saved;
    } cases[] = {
        {"saved", m_root + "\\" + kMainProgramLink, TRUE, true},
        // A failed save goes unnoticed, as the shortcut step expects.
        {"folder missing", m_root + "\\Missing\\" + kMainProgramLink, TRUE, false},
        {"path longer than the shell takes", tooLong, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateShellLink(target.c_str(), c.shortcutPath.c_str()), c.result);
        EXPECT_EQ(Exists(c.shortcutPath), c.saved);
        if (c.saved) {
            EXPECT_EQ(ShortcutTarget(Wide(c.shortcutPath)), target);
        }
    }
    EXPECT_EQ(FolderEntries(Wide(m_root)), (std::set<std::wstring>{L"Product", L"优化软件.lnk"}));
}

}  // namespace
