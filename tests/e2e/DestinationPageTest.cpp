// The destination page's rules as a user meets them: texts refused with a message,
// folders created on request, the typed text kept, and folders accepted as typed.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"
#include "tests/install/ExpectedScript.h"

namespace {

const char* const kPayloadFiles[] = {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"};

struct BrowserSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindBrowser(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<BrowserSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId || !::IsWindowVisible(hwnd) || !::FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The folder browser: the process's visible top-level window that holds a folder tree.
HWND WaitForFolderBrowser(DWORD processId)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        BrowserSearch search = {processId, nullptr};
        ::EnumWindows(FindBrowser, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::GetTickCount() - start > kStepTimeoutMs) return nullptr;
        ::Sleep(30);
    }
}

// Closes the browser with one of its buttons and waits until it is gone.
bool CloseBrowser(HWND browser, int buttonId)
{
    UiDriver::Click(::GetDlgItem(browser, buttonId));
    DWORD start = ::GetTickCount();
    while (::IsWindow(browser)) {
        if (::GetTickCount() - start > kStepTimeoutMs) return false;
        ::Sleep(30);
    }
    return true;
}

class DestinationPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }

    void SetUp() override
    {
        RemoveTree("E:\\Rules");
        ::CreateDirectoryA("E:\\Rules", nullptr);
    }

    void TearDown() override
    {
        if (run.process.IsRunning()) run.process.Terminate();
    }

    // Next with this text, answering the message box that follows.
    MessageBoxSeen NextExpectingMessage(const std::string& folder, int answer)
    {
        UiDriver::SetText(ui.PageControl(IDC_PATH_EDIT), folder);
        return run.ClickAndAnswer(ui.FrameControl(IDC_NEXT), answer);
    }

    // A whole installation into the folder as typed, to the finish page and out.
    static void InstallInto(const std::string& typed, const std::string& installFolder)
    {
        SetupRun install;
        ASSERT_TRUE(install.Start());
        ASSERT_TRUE(install.ToDestination());
        install.NextWithFolder(typed);
        ASSERT_TRUE(install.WaitForFinishPage(60000)) << typed;
        UiDriver::Click(install.ui.FrameControl(IDC_FINISH));
        ASSERT_EQ(0u, install.process.WaitForExit(kStepTimeoutMs));
        std::string script;
        ASSERT_TRUE(ReadFileBytes(installFolder + "uninstall.ini", &script)) << installFolder;
        EXPECT_EQ(ExpectedScript(installFolder, {std::begin(kPayloadFiles), std::end(kPayloadFiles)}), script);
    }

    SetupRun run;
    UiDriver& ui = run.ui;
};

TEST_F(DestinationPageTest, RefusesUnusableTextsAndStays)
{
    HANDLE file = ::CreateFileA("E:\\Rules\\plain-file", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(file);
    const char* const refused[] = {
        "", "   ", "E:", "E:/a", "EE:\\x", "E:x", "\\\\server\\share\\x",
        "E:\\Rules\\\\Sub", "E:\\Rules\\plain-file",
    };

    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    for (const char* text : refused) {
        SCOPED_TRACE(std::string("typed: '") + text + "'");
        MessageBoxSeen box = NextExpectingMessage(text, IDOK);
        EXPECT_EQ("Install", box.caption);
        EXPECT_EQ(expected::kInvalidPath, box.text);
        EXPECT_TRUE(ui.NoMessageBox());
        ASSERT_TRUE(ui.PageControl(IDC_PATH_EDIT)) << "the destination page must stay";
        DWORD selection = static_cast<DWORD>(::SendMessageA(ui.PageControl(IDC_PATH_EDIT), EM_GETSEL, 0, 0));
        EXPECT_EQ(0u, LOWORD(selection));
        EXPECT_EQ(strlen(text), HIWORD(selection)) << "the whole path is selected";
    }
    run.ExpectButtons("destination page after refusals", kButtonsOnDestination);
    run.CancelAndQuit();
}

TEST_F(DestinationPageTest, MissingFolderAnsweredNoStaysWithoutCreatingIt)
{
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    MessageBoxSeen box = NextExpectingMessage("E:\\Rules\\New\\Sub", IDNO);
    EXPECT_EQ(std::string("E:\\Rules\\New\\Sub\n\n") + expected::kPathMissingQuestion, box.text);
    EXPECT_TRUE(ui.NoMessageBox()) << "No brings no further message";
    EXPECT_TRUE(ui.PageControl(IDC_PATH_EDIT));
    EXPECT_FALSE(FolderExists("E:\\Rules\\New"));
    run.CancelAndQuit();
}

TEST_F(DestinationPageTest, TypedTextSurvivesBackAndNext)
{
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    UiDriver::SetText(ui.PageControl(IDC_PATH_EDIT), "E:\\Kept");
    UiDriver::Click(ui.FrameControl(IDC_BACK));
    ASSERT_TRUE(ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs));
    ASSERT_TRUE(run.ToDestination());
    EXPECT_EQ("E:\\Kept", UiDriver::Text(ui.PageControl(IDC_PATH_EDIT)));
    run.CancelAndQuit();
}

// The shell's folder browser, opened by Browse: Cancel leaves the text alone, OK
// proposes the chosen folder with the product's folder inside it.
TEST_F(DestinationPageTest, BrowsedFolderIsProposedWithTheProductFolderInsideIt)
{
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    HWND edit = ui.PageControl(IDC_PATH_EDIT);
    const std::string proposed = UiDriver::Text(edit);

    UiDriver::Click(ui.PageControl(IDC_BROWSE));
    HWND browser = WaitForFolderBrowser(run.process.Id());
    ASSERT_TRUE(browser) << "no folder browser";
    ASSERT_TRUE(CloseBrowser(browser, IDCANCEL));
    ui.Settle();
    EXPECT_EQ(proposed, UiDriver::Text(edit));

    UiDriver::Click(ui.PageControl(IDC_BROWSE));
    browser = WaitForFolderBrowser(run.process.Id());
    ASSERT_TRUE(browser) << "no folder browser the second time";
    // The tree's root is the desktop.
    HWND tree = ::FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
    LPARAM root = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    ASSERT_TRUE(root);
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, root);
    ASSERT_TRUE(CloseBrowser(browser, IDOK));
    ui.Settle();
    EXPECT_EQ(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + expected::kProductName, UiDriver::Text(edit));
    run.CancelAndQuit();
}

TEST_F(DestinationPageTest, MissingFolderAnsweredYesIsCreatedWithItsParents)
{
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    MessageBoxSeen box = NextExpectingMessage("E:\\Rules\\New\\Sub", IDYES);
    EXPECT_EQ(std::string("E:\\Rules\\New\\Sub\n\n") + expected::kPathMissingQuestion, box.text);
    ASSERT_TRUE(run.WaitForFinishPage(60000));
    EXPECT_TRUE(FolderExists("E:\\Rules\\New\\Sub"));
    EXPECT_TRUE(FileExists("E:\\Rules\\New\\Sub\\Optimization.exe"));
    UiDriver::Click(ui.FrameControl(IDC_FINISH));
    EXPECT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs));
}

struct AcceptedCase {
    const char* typed;
    const char* installFolder;
};

TEST_F(DestinationPageTest, AcceptsFoldersAsTypedAndFixesThemWithOneBackslash)
{
    const AcceptedCase cases[] = {
        {"  E:\\Rules\\  ", "E:\\Rules\\"},
        {"E:\\", "E:\\"},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        InstallInto(c.typed, c.installFolder);
        auto uninstall = MachineKeyValues(std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                                          expected::kProductName);
        EXPECT_EQ("\"" + std::string(c.installFolder) + "uninstall.exe\"" + '\0', uninstall["UninstallString"].data);
    }
    for (const char* name : kPayloadFiles) ::DeleteFileA((std::string("E:\\") + name).c_str());
    ::DeleteFileA("E:\\uninstall.ini");
}

TEST_F(DestinationPageTest, FolderWhoseScriptCannotBeOpenedIsRefusedBeforeAnyFile)
{
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    const char* const cases[] = {"a folder named uninstall.ini", "an uninstall.ini in use"};
    for (const char* what : cases) {
        SCOPED_TRACE(what);
        RemoveTree("E:\\Rules\\uninstall.ini");
        ::DeleteFileA("E:\\Rules\\uninstall.ini");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (what == cases[0]) {
            ASSERT_TRUE(::CreateDirectoryA("E:\\Rules\\uninstall.ini", nullptr));
        } else {
            held = ::CreateFileA("E:\\Rules\\uninstall.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }

        MessageBoxSeen box = NextExpectingMessage("E:\\Rules", IDOK);
        EXPECT_EQ(expected::kInvalidPath, box.text);
        EXPECT_TRUE(ui.NoMessageBox());
        EXPECT_TRUE(ui.PageControl(IDC_PATH_EDIT)) << "the destination page must stay";
        if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
        for (const char* name : kPayloadFiles) EXPECT_FALSE(FileExists(std::string("E:\\Rules\\") + name)) << name;
    }
    RemoveTree("E:\\Rules\\uninstall.ini");
    run.CancelAndQuit();
}

TEST_F(DestinationPageTest, FolderWhoseInstallationCouldNotCompleteIsRefusedBeforeAnythingIsMade)
{
    std::string deep = "E:\\Rules";
    while (deep.size() < 317) deep += "\\level-abcdefgh";
    deep.resize(317);
    // From 239 bytes on, the quoted uninstaller path no longer fits a registry value.
    const std::string base = "E:\\Rules\\";
    const std::string registryLimit = base + std::string(239 - base.size(), 'u');
    const std::pair<std::string, std::string> cases[] = {
        {deep, "E:\\Rules\\level-abcdefgh"},
        {registryLimit, registryLimit},
    };

    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.size());
        MessageBoxSeen box = NextExpectingMessage(c.first, IDOK);
        EXPECT_EQ(expected::kInvalidPath, box.text);
        EXPECT_TRUE(ui.NoMessageBox());
        EXPECT_TRUE(ui.PageControl(IDC_PATH_EDIT)) << "the destination page must stay";
        EXPECT_FALSE(FolderExists(c.second)) << "nothing is created";
    }
    // One byte less fits: the usual question follows.
    std::string fits = registryLimit.substr(0, registryLimit.size() - 1);
    MessageBoxSeen box = NextExpectingMessage(fits, IDNO);
    EXPECT_EQ(fits + "\n\n" + expected::kPathMissingQuestion, box.text);
    run.CancelAndQuit();
}

TEST_F(DestinationPageTest, SecondInstallationReplacesAReadOnlyScript)
{
    InstallInto("E:\\Rules", "E:\\Rules\\");
    ASSERT_TRUE(::SetFileAttributesA("E:\\Rules\\uninstall.ini", FILE_ATTRIBUTE_READONLY));
    InstallInto("E:\\Rules", "E:\\Rules\\");
    EXPECT_FALSE(::GetFileAttributesA("E:\\Rules\\uninstall.ini") & FILE_ATTRIBUTE_READONLY)
        << "the new script is not read-only";
}

}  // namespace
