// The uninstaller after a real installation: started with the registered command,
// driven through its windows, and what it leaves (or does not leave) afterwards.
#include <shlobj.h>

#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"
#include "tests/e2e/UninstallRun.h"
#include "tests/install/ExpectedScript.h"

namespace {

const char kUninstallKeyParent[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kProductKey[] = "SOFTWARE\\Vardello Server";
const char* const kPayloadFiles[] = {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"};

std::string ProposedFolder()
{
    return std::string("D:\\Program Files\\") + expected::kProductName;
}

std::string GroupFolder()
{
    return SpecialFolder(CSIDL_PROGRAMS) + "\\" + expected::kProductName;
}

std::string DesktopLink()
{
    return SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink;
}

std::string UninstallKey()
{
    return std::string(kUninstallKeyParent) + expected::kProductName;
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

void SetMachineValue(const std::string& keyPath, const char* name, const std::string& value)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &key, nullptr));
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(key);
}

class UninstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }

    void SetUp() override { RemoveInstallation(ProposedFolder()); }

    // Installs through the wizard into folder (created on request when missing).
    void Install(const std::string& folder = ProposedFolder())
    {
        SetupRun run;
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.ToDestination());
        run.NextWithFolder(folder);
        MessageBoxSeen box = run.ui.WaitForMessageBox(3000);
        if (box.window) {
            ASSERT_TRUE(run.ui.Answer(box, IDYES));
        }
        ASSERT_TRUE(run.WaitForFinishPage(60000)) << "the installation did not reach the finish page";
        UiDriver::Click(run.ui.FrameControl(IDC_FINISH));
        ASSERT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs));
    }

    // Nothing of an installation into folder (ending in a backslash) is left.
    void ExpectNothingLeft(const std::string& folder)
    {
        for (const char* name : kPayloadFiles) EXPECT_FALSE(FileExists(folder + name)) << name;
        EXPECT_FALSE(FileExists(folder + "uninstall.ini"));
        EXPECT_FALSE(FolderExists(GroupFolder()));
        EXPECT_FALSE(FileExists(DesktopLink()));
        EXPECT_FALSE(MachineKeyExists(std::string("SOFTWARE\\") + expected::kProductName));
        EXPECT_FALSE(MachineKeyExists(UninstallKey()));
        EXPECT_FALSE(MachineKeyExists(kProductKey));
    }
};

TEST_F(UninstallTest, RegisteredCommandRemovesEverythingAndLeavesNeighboursAlone)
{
    // Neighbours made before the installation.
    const std::string siblingFolder = "D:\\Program Files\\Vardello Neighbour";
    ::CreateDirectoryA("D:\\Program Files", nullptr);
    ::CreateDirectoryA(siblingFolder.c_str(), nullptr);
    WriteFileBytes(siblingFolder + "\\keep.txt", "neighbour");
    SetMachineValue("SOFTWARE\\Vardello Neighbour", "Kept", "yes");

    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string command = RegisteredUninstallCommand();
    ASSERT_EQ("\"" + folder + "uninstall.exe\"", command);

    UninstallRun uninstall;
    MessageBoxSeen question = uninstall.Start(command);
    EXPECT_EQ(uninstall_texts::kCaption, question.caption);
    EXPECT_EQ(uninstall_texts::Sure(expected::kProductName), question.text);
    if (!theOptions.screens.empty() && uninstall.firstUi.WaitForWindowWith(0xFFFF, 0)) {
        uninstall.firstUi.Settle(300);
        uninstall.firstUi.SaveScreenshot(ScreenshotPath("uninstall-question"));
    }
    ASSERT_TRUE(uninstall.AnswerYesAndFollow(question));
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult("uninstall-done"));

    ExpectNothingLeft(folder);
    EXPECT_FALSE(FolderExists(ProposedFolder()));
    EXPECT_TRUE(FileExists(siblingFolder + "\\keep.txt"));
    EXPECT_EQ(1u, MachineKeyValues("SOFTWARE\\Vardello Neighbour").size());

    // The copy in the temporary folder goes at the next restart at the latest.
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::vector<std::string> atRestart = FilesRemovedAtRestart();
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((std::string(temp) + "VDU*.exe").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string copy = std::string(temp) + found.cFileName;
            bool scheduled = false;
            for (const std::string& name : atRestart)
                if (_stricmp(name.c_str(), copy.c_str()) == 0) scheduled = true;
            EXPECT_TRUE(scheduled) << copy << " stays in the temporary folder";
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }

    // A second installation into the same folder works and writes a complete script.
    Install();
    std::string script;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(folder, {std::begin(kPayloadFiles), std::end(kPayloadFiles)}), script);

    RemoveTree(siblingFolder);
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vardello Neighbour");
}

TEST_F(UninstallTest, NoOnTheFirstQuestionChangesNothing)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    std::string scriptBefore;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &scriptBefore));

    UninstallRun uninstall;
    MessageBoxSeen question = uninstall.Start(RegisteredUninstallCommand());
    EXPECT_EQ(uninstall_texts::Sure(expected::kProductName), question.text);
    ASSERT_TRUE(uninstall.firstUi.Answer(question, IDNO));
    EXPECT_EQ(0u, uninstall.first.WaitForExit(kStepTimeoutMs));
    EXPECT_EQ(0u, FindChildProcess(uninstall.first.Id())) << "no copy may start";

    std::string scriptAfter;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &scriptAfter));
    EXPECT_EQ(scriptBefore, scriptAfter);
    for (const char* name : kPayloadFiles) EXPECT_TRUE(FileExists(folder + name)) << name;
    EXPECT_TRUE(FolderExists(GroupFolder()));
    EXPECT_TRUE(FileExists(DesktopLink()));
    EXPECT_TRUE(MachineKeyExists(UninstallKey()));
    EXPECT_EQ(1u, MachineKeyValues(kProductKey).size());
}

}  // namespace
