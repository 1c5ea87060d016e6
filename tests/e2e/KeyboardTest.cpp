// The wizard with the keyboard alone, through real key presses: the focus on each
// page, Enter, Esc, Alt+F4, the arrow keys in the licence choice, and Tab cycling
// through shown windows only.
#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"

namespace {

const char kFolder[] = "E:\\Keyboard Road";

std::string Describe(HWND hwnd)
{
    if (!hwnd) return "no window";
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof(name));
    return "control " + std::to_string(::GetDlgCtrlID(hwnd)) + " (" + name + (::IsWindowVisible(hwnd) ? "" : ", hidden") +
           (::IsWindowEnabled(hwnd) ? "" : ", disabled") + ")";
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveInstallation(kFolder);
        ASSERT_TRUE(run.Start());
    }

    ::testing::AssertionResult FocusIs(HWND expected)
    {
        if (ui.WaitForFocus(expected, kStepTimeoutMs)) return ::testing::AssertionSuccess();
        char foreground[64] = "";
        ::GetClassNameA(::GetForegroundWindow(), foreground, sizeof(foreground));
        return ::testing::AssertionFailure() << "the focus is on " << Describe(ui.FocusedWindow()) << ", not on "
                                             << Describe(expected) << "; the foreground window's class is "
                                             << foreground;
    }

    // A message box that has the focus, so that keys reach it.
    MessageBoxSeen WaitForFocusedMessageBox()
    {
        MessageBoxSeen box = ui.WaitForMessageBox(kStepTimeoutMs);
        DWORD start = ::GetTickCount();
        while (box.window && ::GetTickCount() - start < kStepTimeoutMs) {
            bool focusInBox = ::GetAncestor(ui.FocusedWindow(), GA_ROOT) == box.window;
            HWND foreground = ::GetForegroundWindow();
            if (focusInBox && foreground == box.window) break;
            // As in WaitForFocus: the keyboard went to the desktop, a click brings it back.
            if (focusInBox && foreground == ::GetDesktopWindow()) UiDriver::ClickCaption(box.window);
            ::Sleep(20);
        }
        return box;
    }

    static bool WaitUntilGone(HWND window)
    {
        DWORD start = ::GetTickCount();
        while (::IsWindow(window) && ::IsWindowVisible(window)) {
            if (::GetTickCount() - start > kStepTimeoutMs) return false;
            ::Sleep(20);
        }
        return true;
    }

    static bool WaitUntilChecked(HWND radio)
    {
        DWORD start = ::GetTickCount();
        while (!UiDriver::IsChecked(radio)) {
            if (::GetTickCount() - start > kStepTimeoutMs) return false;
            ::Sleep(20);
        }
        return true;
    }

    static ::testing::AssertionResult WholeTextSelected(HWND edit)
    {
        // The answer carries both ends (the texts here are far shorter than 65536).
        DWORD selection = static_cast<DWORD>(::SendMessageW(edit, EM_GETSEL, 0, 0));
        int length = static_cast<int>(::SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
        if (LOWORD(selection) == 0 && HIWORD(selection) == length && length > 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "selected from " << LOWORD(selection) << " to " << HIWORD(selection)
                                             << " of " << length << " characters";
    }

    // From the first window of the cycle, Tab visits every window in turn and
    // comes back; Shift+Tab goes the same way backwards. Every stop is a shown window.
    void ExpectTabCycle(const char* page, const std::vector<HWND>& cycle)
    {
        SCOPED_TRACE(page);
        const size_t n = cycle.size();
        ASSERT_TRUE(FocusIs(cycle[0]));
        for (size_t i = 1; i <= n; ++i) {
            UiDriver::PressKey(VK_TAB);
            ASSERT_TRUE(FocusIs(cycle[i % n])) << "Tab number " << i;
            EXPECT_TRUE(::IsWindowVisible(ui.FocusedWindow()));
        }
        for (size_t i = 1; i <= n; ++i) {
            UiDriver::PressKey(VK_TAB, TRUE);
            ASSERT_TRUE(FocusIs(cycle[(n - i) % n])) << "Shift+Tab number " << i;
            EXPECT_TRUE(::IsWindowVisible(ui.FocusedWindow()));
        }
    }

    // Enter on the destination page with the folder typed, Y on the create question.
    void InstallIntoTypedFolder()
    {
        HWND path = ui.PageControl(IDC_PATH_EDIT);
        UiDriver::TypeText(kFolder);
        DWORD start = ::GetTickCount();
        while (UiDriver::Text(path) != kFolder && ::GetTickCount() - start < kStepTimeoutMs) ::Sleep(20);
        ASSERT_EQ(kFolder, UiDriver::Text(path)) << "the typed folder replaces the selected proposal";
        UiDriver::PressKey(VK_RETURN);
        MessageBoxSeen question = WaitForFocusedMessageBox();
        ASSERT_TRUE(question.window) << "no create question";
        EXPECT_EQ(std::string(kFolder) + "\n\n" + expected::kPathMissingQuestion, question.text);
        UiDriver::PressKey('Y');
        ASSERT_TRUE(WaitUntilGone(question.window));
        ASSERT_TRUE(run.WaitForFinishPage(60000)) << "the installation did not reach the finish page";
    }

    void ExpectInstallationComplete()
    {
        const std::string folder = std::string(kFolder) + "\\";
        for (const char* name : kSamplePayloadFiles) EXPECT_TRUE(FileExists(folder + name)) << name;
        std::string script;
        ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &script));
        EXPECT_EQ(ExpectedScript(folder, SamplePayloadFiles()), script);
    }

    SetupRun run;
    UiDriver& ui = run.ui;
};

TEST_F(KeyboardTest, InstallsWithTheKeyboardAlone)
{
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_ACCEPT))) << "the licence page opens on the chosen radio button";
    EXPECT_EQ(IDC_NEXT, ui.DefaultButtonId());
    UiDriver::PressKey(VK_RETURN);
    ASSERT_TRUE(ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));
    HWND path = ui.PageControl(IDC_PATH_EDIT);
    ASSERT_TRUE(FocusIs(path));
    EXPECT_TRUE(WholeTextSelected(path));
    EXPECT_EQ(IDC_NEXT, ui.DefaultButtonId());

    InstallIntoTypedFolder();
    ASSERT_TRUE(FocusIs(ui.FrameControl(IDC_FINISH)));
    EXPECT_EQ(IDC_FINISH, ui.DefaultButtonId());
    run.Screenshot("keyboard-finish-page");
    UiDriver::PressKey(VK_RETURN);
    ASSERT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs)) << "Enter on the finish page ends setup.exe";
    ExpectInstallationComplete();
}

TEST_F(KeyboardTest, DeclineRoadBackAndCancelByKeyboard)
{
    HWND accept = ui.PageControl(IDC_ACCEPT), decline = ui.PageControl(IDC_DECLINE);
    ASSERT_TRUE(FocusIs(accept));
    UiDriver::PressKey(VK_DOWN);
    ASSERT_TRUE(WaitUntilChecked(decline)) << "the arrow key chooses decline";
    ASSERT_TRUE(FocusIs(decline));
    EXPECT_FALSE(UiDriver::IsChecked(accept));

    UiDriver::PressKey(VK_RETURN);
    MessageBoxSeen refusal = WaitForFocusedMessageBox();
    ASSERT_TRUE(refusal.window) << "Enter while declined shows the refusal";
    EXPECT_EQ(expected::kMustAccept, refusal.text);
    UiDriver::PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(refusal.window));
    ASSERT_TRUE(FocusIs(decline)) << "the focus comes back to the choice";
    EXPECT_TRUE(ui.PageControl(IDC_LICENSE_TEXT)) << "the licence page stays";

    UiDriver::PressKey(VK_UP);
    ASSERT_TRUE(WaitUntilChecked(accept));
    ASSERT_TRUE(FocusIs(accept));
    UiDriver::PressKey(VK_RETURN);
    ASSERT_TRUE(ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_PATH_EDIT)));

    // Back by keyboard: Tab past the browse button to Back, Space presses it.
    UiDriver::PressKey(VK_TAB);
    UiDriver::PressKey(VK_TAB);
    ASSERT_TRUE(FocusIs(ui.FrameControl(IDC_BACK)));
    UiDriver::PressKey(VK_SPACE);
    ASSERT_TRUE(ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs));
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_ACCEPT)));
    UiDriver::PressKey(VK_RETURN);
    ASSERT_TRUE(ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_PATH_EDIT)));
    EXPECT_TRUE(WholeTextSelected(ui.PageControl(IDC_PATH_EDIT)));

    // Esc and Alt+F4 ask, as Cancel does.
    UiDriver::PressKey(VK_ESCAPE);
    MessageBoxSeen question = WaitForFocusedMessageBox();
    ASSERT_TRUE(question.window) << "Esc asks";
    EXPECT_EQ(expected::kCancelQuestion, question.text);
    UiDriver::PressKey('N');
    ASSERT_TRUE(WaitUntilGone(question.window));
    EXPECT_TRUE(run.process.IsRunning());
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_PATH_EDIT)));

    UiDriver::PressKey(VK_F4, FALSE, TRUE);
    question = WaitForFocusedMessageBox();
    ASSERT_TRUE(question.window) << "Alt+F4 asks";
    EXPECT_EQ(expected::kCancelQuestion, question.text);
    UiDriver::PressKey('Y');
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_CANCELLED), run.process.WaitForExit(kStepTimeoutMs));
}

TEST_F(KeyboardTest, TabCyclesThroughShownWindowsAndEscFinishesOnTheLastPage)
{
    ExpectTabCycle("licence page", {ui.PageControl(IDC_ACCEPT), ui.FrameControl(IDC_NEXT),
                                    ui.FrameControl(IDCANCEL), ui.PageControl(IDC_LICENSE_TEXT)});
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_ACCEPT)));
    UiDriver::PressKey(VK_RETURN);
    ASSERT_TRUE(ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));
    ExpectTabCycle("destination page", {ui.PageControl(IDC_PATH_EDIT), ui.PageControl(IDC_BROWSE),
                                        ui.FrameControl(IDC_BACK), ui.FrameControl(IDC_NEXT),
                                        ui.FrameControl(IDCANCEL)});
    ASSERT_TRUE(FocusIs(ui.PageControl(IDC_PATH_EDIT)));
    HWND hiddenBrowse = ui.PageControl(IDC_BROWSE);

    InstallIntoTypedFolder();
    HWND finish = ui.FrameControl(IDC_FINISH);
    ASSERT_TRUE(FocusIs(finish));
    // Finish is the only shown window that takes the focus: Tab and Shift+Tab stay
    // on it, Space there once hung the wizard when Tab reached the hidden browse
    // button. Esc, queued behind them, ends the installation as Finish does.
    UiDriver::PressKey(VK_TAB);
    UiDriver::PressKey(VK_TAB, TRUE);
    UiDriver::PressKey(VK_TAB);
    UiDriver::PressKey(VK_ESCAPE);
    DWORD start = ::GetTickCount();
    while (run.process.IsRunning() && ::GetTickCount() - start < kStepTimeoutMs) {
        HWND focus = ui.FocusedWindow();
        // Ending, the dialog takes the focus itself and then hides: later samples show the teardown.
        if (!::IsWindowVisible(ui.Frame())) break;
        EXPECT_TRUE(!focus || focus == finish || focus == ui.Frame())
            << "Tab on the finish page reached " << Describe(focus);
        EXPECT_NE(hiddenBrowse, focus);
        ::Sleep(10);
    }
    ASSERT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs)) << "Esc on the finish page ends setup.exe";
    ExpectInstallationComplete();
}

}  // namespace
