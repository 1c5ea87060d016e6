// The whole road of an installation with this build's payload, and what it leaves:
// files, uninstall.ini, registry values, shortcuts, no temporary file.
#include <shlobj.h>

#include <cstdlib>

#include "tests/driver/WideText.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"
#include "tests/e2e/WindowsKind.h"
#include "tests/install/ExpectedScript.h"

namespace {

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }

    void SetUp() override
    {
        RemoveInstallation(ProposedFolder());
        m_tempFilesBefore = CountSetupTempFiles();
    }

    // The payload's own copy of an entry, as the build packed it.
    std::string PayloadFile(const char* name)
    {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(theOptions.payloadDir + "\\" + name, &bytes)) << name;
        return bytes;
    }

    SetupRun run;
    UiDriver& ui = run.ui;
    int m_tempFilesBefore = 0;
};

TEST_F(InstallTest, InstallsIntoTheProposedFolder)
{
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    EXPECT_EQ(ProposedFolder(), UiDriver::Text(ui.PageControl(IDC_PATH_EDIT)));
    EXPECT_EQ(expected::kDestinationTitle, UiDriver::Text(ui.PageControl(IDC_HEADER_TITLE)));
    run.Screenshot("destination-page");

    MessageBoxSeen box = run.ClickAndAnswer(ui.FrameControl(IDC_NEXT), IDYES);
    EXPECT_EQ("Install", box.caption);
    EXPECT_EQ(ProposedFolder() + "\n\n" + expected::kPathMissingQuestion, box.text);

    ASSERT_TRUE(run.WaitForFinishPage(60000)) << "the installation did not reach the finish page";
    EXPECT_TRUE(ui.NoMessageBox());
    EXPECT_EQ(expected::kCompleteTitle, UiDriver::Text(ui.PageControl(IDC_HEADER_TITLE)));
    EXPECT_EQ(expected::kCompleteText, UiDriver::Text(ui.PageControl(IDC_FINISH_TEXT)));
    run.ExpectButtons("finish page", kButtonsOnFinish);
    run.Screenshot("finish-page");

    UiDriver::Click(ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs)) << "Finish must end setup.exe";

    const std::string folder = ProposedFolder() + "\\";
    for (const char* name : kSamplePayloadFiles) {
        std::string installed;
        ASSERT_TRUE(ReadFileBytes(folder + name, &installed)) << name;
        EXPECT_TRUE(installed == PayloadFile(name)) << name << " differs from the payload";
    }

    std::string script;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(folder, SamplePayloadFiles()), script);

    const std::string uninstallKey =
        std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + expected::kProductName;
    auto uninstall = MachineKeyValues(uninstallKey);
    ASSERT_EQ(2u, uninstall.size());
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), uninstall["DisplayName"].type);
    EXPECT_EQ(std::string(expected::kProductName) + '\0', uninstall["DisplayName"].data);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), uninstall["UninstallString"].type);
    EXPECT_EQ("\"" + folder + "uninstall.exe\"" + '\0', uninstall["UninstallString"].data);
    const std::string productKey = "SOFTWARE\\Vardello Server";
    auto product = MachineKeyValues(productKey);
    ASSERT_EQ(1u, product.size());
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), product["Language"].type);
    EXPECT_EQ(std::string("\xA8\x03\x00\x00", 4), product["Language"].data);
    // The same where a 64-bit tool looks for a 32-bit program's keys (on a 64-bit
    // Windows below WOW6432Node), and not among the 64-bit programs' keys.
    EXPECT_TRUE(uninstall == MachineKeyValues(KeyFor64BitTools(uninstallKey), KEY_WOW64_64KEY))
        << KeyFor64BitTools(uninstallKey);
    EXPECT_TRUE(product == MachineKeyValues(KeyFor64BitTools(productKey), KEY_WOW64_64KEY))
        << KeyFor64BitTools(productKey);
    if (ThisWindows().wow64) {
        EXPECT_FALSE(MachineKeyExists(uninstallKey, KEY_WOW64_64KEY)) << "listed as a 64-bit program";
        EXPECT_FALSE(MachineKeyExists(productKey, KEY_WOW64_64KEY));
    }

    const std::string group = SpecialFolder(CSIDL_PROGRAMS) + "\\" + expected::kProductName;
    const std::pair<std::string, std::string> shortcuts[] = {
        {group + "\\" + kMainProgramLink, folder + "Optimization.exe"},
        {group + "\\" + kUninstallerLink, folder + "uninstall.exe"},
        {SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink, folder + "Optimization.exe"},
    };
    for (const auto& shortcut : shortcuts) {
        EXPECT_TRUE(FileExists(shortcut.first)) << shortcut.first;
        EXPECT_EQ(shortcut.second, ShortcutTarget(shortcut.first)) << shortcut.first;
    }

    EXPECT_EQ(m_tempFilesBefore, CountSetupTempFiles()) << "the payload's temporary copy must be gone";

    // The installed product works from where the shortcut points.
    SetupProcess installed;
    ASSERT_TRUE(installed.Start(folder + "Optimization.exe", "/check"));
    EXPECT_EQ(0u, installed.WaitForExit(30000));
}

// The run meets the Windows its prefix is meant to be: the code page, WOW64 or not,
// and the system's folders as the 32-bit programs see them. Wine cannot show the
// folders' access rights.
TEST_F(InstallTest, TheWindowsOfThisRunIsTheKindItsPrefixNames)
{
    if (const char* codepage = std::getenv("SETUP_CODEPAGE")) {
        EXPECT_EQ(std::strtoul(codepage, nullptr, 10), ::GetACP());
    }
    const WindowsKind& kind = ThisWindows();
    BOOL wow64 = FALSE;
    ASSERT_TRUE(::IsWow64Process(::GetCurrentProcess(), &wow64));
    EXPECT_EQ(kind.wow64, wow64) << kind.name;

    wchar_t native[MAX_PATH] = L"";
    ::GetEnvironmentVariableW(L"ProgramW6432", native, MAX_PATH);
    const std::pair<const char*, std::string> folders[] = {
        {kind.programFiles, SpecialFolder(CSIDL_PROGRAM_FILES)},
        {kind.programFilesCommon, SpecialFolder(CSIDL_PROGRAM_FILES_COMMON)},
        {kind.system, SpecialFolder(CSIDL_SYSTEM)},
        {kind.systemX86, SpecialFolder(CSIDL_SYSTEMX86)},
        {kind.nativeProgramFiles, Narrow(native)},
        {kind.commonPrograms, SpecialFolder(CSIDL_COMMON_PROGRAMS)},
        {kind.commonDesktop, SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY)},
    };
    for (const auto& folder : folders)
        EXPECT_EQ(0, _stricmp(folder.first, folder.second.c_str()))
            << kind.name << ": " << folder.first << " expected, " << folder.second << " found";
}

// Points the user's Start-menu programs folder elsewhere for as long as it lives.
class ProgramsFolderMoved {
public:
    explicit ProgramsFolderMoved(const wchar_t* folder)
    {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kUserShellFolders, 0, KEY_READ | KEY_WRITE, &m_key) != ERROR_SUCCESS)
            return;
        wchar_t old[MAX_PATH] = L"";
        DWORD size = sizeof(old), type = 0;
        if (::RegQueryValueExW(m_key, L"Programs", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
            ERROR_SUCCESS) {
            m_old.assign(old, size / sizeof(wchar_t));
            m_oldType = type;
        }
        ::CreateDirectoryW(folder, nullptr);
        ::RegSetValueExW(m_key, L"Programs", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder),
                         static_cast<DWORD>((wcslen(folder) + 1) * sizeof(wchar_t)));
    }
    ~ProgramsFolderMoved()
    {
        if (!m_key) return;
        if (m_oldType)
            ::RegSetValueExW(m_key, L"Programs", 0, m_oldType, reinterpret_cast<const BYTE*>(m_old.data()),
                             static_cast<DWORD>(m_old.size() * sizeof(wchar_t)));
        else
            ::RegDeleteValueW(m_key, L"Programs");
        ::RegCloseKey(m_key);
    }

private:
    static constexpr const wchar_t* kUserShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY m_key = nullptr;
    std::wstring m_old;
    DWORD m_oldType = 0;
};

// A Start-menu folder whose path holds a character outside GBK, as under a Korean
// user name: the group and its shortcuts are made there, the script holds the
// path in GB18030.
TEST_F(InstallTest, ProgramGroupInAFolderOutsideGbk)
{
    const char kPrograms[] = "E:\\\x82\x37\xCF\x35";  // E:\가 in GB18030
    RemoveTree(kPrograms);
    ProgramsFolderMoved moved(L"E:\\가");
    ASSERT_EQ(kPrograms, SpecialFolder(CSIDL_PROGRAMS));

    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    run.ClickAndAnswer(ui.FrameControl(IDC_NEXT), IDYES);
    ASSERT_TRUE(run.WaitForFinishPage(60000)) << "the installation did not reach the finish page";
    UiDriver::Click(ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs));

    const std::string folder = ProposedFolder() + "\\";
    const std::string group = std::string(kPrograms) + "\\" + expected::kProductName;
    EXPECT_EQ(folder + "Optimization.exe", ShortcutTarget(group + "\\" + kMainProgramLink));
    EXPECT_EQ(folder + "uninstall.exe", ShortcutTarget(group + "\\" + kUninstallerLink));
    std::string script;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(folder, SamplePayloadFiles()), script);
    EXPECT_NE(std::string::npos, script.find("\r\nU0," + group + ",0\r\n"));
    RemoveTree(kPrograms);
}

}  // namespace
