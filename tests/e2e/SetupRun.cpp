#include "tests/e2e/SetupRun.h"

const ButtonState kButtonsOnLicence[4] = {
    {IDC_BACK, TRUE, FALSE}, {IDC_NEXT, TRUE, TRUE}, {IDCANCEL, TRUE, TRUE}, {IDC_FINISH, FALSE, FALSE}};
const ButtonState kButtonsOnDestination[4] = {
    {IDC_BACK, TRUE, TRUE}, {IDC_NEXT, TRUE, TRUE}, {IDCANCEL, TRUE, TRUE}, {IDC_FINISH, FALSE, FALSE}};
const ButtonState kButtonsOnFinish[4] = {
    {IDC_BACK, FALSE, FALSE}, {IDC_NEXT, FALSE, FALSE}, {IDCANCEL, FALSE, FALSE}, {IDC_FINISH, TRUE, TRUE}};

::testing::AssertionResult SetupRun::Start(const std::string& arguments)
{
    if (!process.Start(m_exe, arguments)) return ::testing::AssertionFailure() << "cannot start " << m_exe;
    ui = UiDriver(process.Id());
    if (!ui.WaitForFrame(kFirstWindowTimeoutMs)) return ::testing::AssertionFailure() << "no wizard frame";
    if (!ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs))
        return ::testing::AssertionFailure() << "no licence page";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SetupRun::ToDestination()
{
    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    if (!ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs))
        return ::testing::AssertionFailure() << "no destination page";
    return ::testing::AssertionSuccess();
}

void SetupRun::NextWithFolder(const std::string& folder)
{
    UiDriver::SetText(ui.PageControl(IDC_PATH_EDIT), folder);
    UiDriver::Click(ui.FrameControl(IDC_NEXT));
}

MessageBoxSeen SetupRun::ClickAndAnswer(HWND button, int answer)
{
    UiDriver::Click(button);
    MessageBoxSeen box = ui.WaitForMessageBox(kStepTimeoutMs);
    EXPECT_TRUE(box.window) << "no message box appeared";
    if (box.window) {
        EXPECT_TRUE(ui.Answer(box, answer));
    }
    return box;
}

bool SetupRun::WaitForFinishPage(DWORD timeoutMs)
{
    return ui.WaitForFinishPage(process, timeoutMs) != FALSE;
}

void SetupRun::ExpectButtons(const char* where, const ButtonState (&states)[4])
{
    for (const ButtonState& state : states) {
        HWND button = ui.FrameControl(state.id);
        ASSERT_TRUE(button) << where << ": button " << state.id;
        EXPECT_EQ(state.visible, UiDriver::IsVisible(button)) << where << ": visibility of " << state.id;
        if (state.visible) {
            EXPECT_EQ(state.enabled, UiDriver::IsEnabled(button)) << where << ": enabling of " << state.id;
        }
    }
}

void SetupRun::Screenshot(const std::string& name)
{
    if (theOptions.screens.empty()) return;
    ui.Settle(300);
    EXPECT_TRUE(ui.SaveScreenshot(ScreenshotPath(name))) << name;
}

void SetupRun::CancelAndQuit()
{
    ClickAndAnswer(ui.FrameControl(IDCANCEL), IDYES);
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_CANCELLED), process.WaitForExit(kStepTimeoutMs));
}
