// The wizard as the user first meets it: frame texts, the licence page, refusing
// Next while declined, and the cancel question on every page.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/E2eOptions.h"
#include "tests/e2e/ExpectedTexts.h"

namespace {

std::string ResourceBytes(const std::string& exe, int id)
{
    HMODULE module = ::LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return std::string();
    std::string bytes;
    if (HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(id), "FILE")) {
        const char* data = static_cast<const char*>(::LockResource(::LoadResource(module, resource)));
        bytes.assign(data, ::SizeofResource(module, resource));
    }
    ::FreeLibrary(module);
    return bytes;
}

BOOL ProductKeyExists()
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vardello Server", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    ::RegCloseKey(key);
    return TRUE;
}

struct ButtonState {
    int id;
    BOOL visible;
    BOOL enabled;
};

class LicencePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vardello Server");
        ASSERT_TRUE(m_process.Start(theOptions.setupExe)) << theOptions.setupExe;
        m_ui = UiDriver(m_process.Id());
        ASSERT_TRUE(m_ui.WaitForFrame(kFirstWindowTimeoutMs)) << "no wizard frame";
        ASSERT_TRUE(m_ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs));
    }

    void ExpectButtons(const char* where, const ButtonState (&states)[4])
    {
        for (const ButtonState& state : states) {
            HWND button = m_ui.FrameControl(state.id);
            ASSERT_TRUE(button) << where << ": button " << state.id;
            EXPECT_EQ(state.visible, UiDriver::IsVisible(button)) << where << ": visibility of " << state.id;
            if (state.visible)
                EXPECT_EQ(state.enabled, UiDriver::IsEnabled(button)) << where << ": enabling of " << state.id;
        }
    }

    // Presses a button and answers the message box it raises.
    MessageBoxSeen ClickAndAnswer(HWND button, int answer)
    {
        UiDriver::Click(button);
        MessageBoxSeen box = m_ui.WaitForMessageBox(kStepTimeoutMs);
        if (box.window) EXPECT_TRUE(m_ui.Answer(box, answer));
        return box;
    }

    SetupProcess m_process;
    UiDriver m_ui{0};
};

const ButtonState kOnLicence[] = {
    {IDC_BACK, TRUE, FALSE}, {IDC_NEXT, TRUE, TRUE}, {IDCANCEL, TRUE, TRUE}, {IDC_FINISH, FALSE, FALSE}};
const ButtonState kOnDestination[] = {
    {IDC_BACK, TRUE, TRUE}, {IDC_NEXT, TRUE, TRUE}, {IDCANCEL, TRUE, TRUE}, {IDC_FINISH, FALSE, FALSE}};

TEST_F(LicencePageTest, ShowsFrameAndLicenceInSimplifiedChinese)
{
    EXPECT_EQ(expected::kTitle, UiDriver::Text(m_ui.Frame()));
    const std::pair<int, const char*> captions[] = {
        {IDC_BACK, expected::kBack}, {IDC_NEXT, expected::kNext},
        {IDCANCEL, expected::kCancel}, {IDC_FINISH, expected::kFinish}};
    for (const auto& caption : captions)
        EXPECT_EQ(caption.second, UiDriver::Text(m_ui.FrameControl(caption.first))) << caption.first;

    const std::pair<int, const char*> pageTexts[] = {
        {IDC_LICENSE_TITLE, expected::kWelcome}, {IDC_LICENSE_PROMPT, expected::kLicencePrompt},
        {IDC_ACCEPT, expected::kAccept}, {IDC_DECLINE, expected::kDecline}};
    for (const auto& text : pageTexts)
        EXPECT_EQ(text.second, UiDriver::Text(m_ui.PageControl(text.first))) << text.first;

    std::string licence = ResourceBytes(theOptions.setupExe, IDR_LICENSE_GBK);
    ASSERT_FALSE(licence.empty());
    EXPECT_EQ(licence, UiDriver::Text(m_ui.PageControl(IDC_LICENSE_TEXT)));

    EXPECT_TRUE(UiDriver::IsChecked(m_ui.PageControl(IDC_ACCEPT)));
    EXPECT_FALSE(UiDriver::IsChecked(m_ui.PageControl(IDC_DECLINE)));
    ExpectButtons("licence page", kOnLicence);
    if (!theOptions.screens.empty()) EXPECT_TRUE(m_ui.SaveScreenshot(ScreenshotPath("licence-page")));

    MessageBoxSeen box = ClickAndAnswer(m_ui.FrameControl(IDCANCEL), IDYES);
    EXPECT_EQ(expected::kCancelQuestion, box.text);
    EXPECT_EQ(0u, m_process.WaitForExit(kStepTimeoutMs));
}

TEST_F(LicencePageTest, DeclineStopsNextAndAcceptMovesOn)
{
    UiDriver::Click(m_ui.PageControl(IDC_DECLINE));
    m_ui.Settle();
    MessageBoxSeen box = ClickAndAnswer(m_ui.FrameControl(IDC_NEXT), IDOK);
    EXPECT_EQ("Install", box.caption);
    EXPECT_EQ(expected::kMustAccept, box.text);
    EXPECT_TRUE(m_ui.NoMessageBox());
    EXPECT_TRUE(m_ui.PageControl(IDC_LICENSE_TEXT)) << "the licence page must stay";
    ExpectButtons("licence page after decline", kOnLicence);

    UiDriver::Click(m_ui.PageControl(IDC_ACCEPT));
    m_ui.Settle();
    UiDriver::Click(m_ui.FrameControl(IDC_NEXT));
    ASSERT_TRUE(m_ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));
    EXPECT_TRUE(m_ui.NoMessageBox());
    ExpectButtons("destination page", kOnDestination);

    // Back returns to the same licence page, as the user left it.
    UiDriver::Click(m_ui.FrameControl(IDC_BACK));
    ASSERT_TRUE(m_ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs));
    EXPECT_TRUE(UiDriver::IsChecked(m_ui.PageControl(IDC_ACCEPT)));
    ExpectButtons("licence page after Back", kOnLicence);

    ClickAndAnswer(m_ui.FrameControl(IDCANCEL), IDYES);
    EXPECT_EQ(0u, m_process.WaitForExit(kStepTimeoutMs));
}

TEST_F(LicencePageTest, CancelAsksOnEveryPageAndNoKeepsTheWizard)
{
    UiDriver::Click(m_ui.FrameControl(IDC_NEXT));
    ASSERT_TRUE(m_ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));

    MessageBoxSeen box = ClickAndAnswer(m_ui.FrameControl(IDCANCEL), IDNO);
    EXPECT_EQ("Install", box.caption);
    EXPECT_EQ(expected::kCancelQuestion, box.text);
    EXPECT_TRUE(m_process.IsRunning());
    EXPECT_TRUE(m_ui.PageControl(IDC_PATH_EDIT)) << "No must keep the destination page";
    ExpectButtons("destination page after No", kOnDestination);

    // The caption's close box asks the same question.
    m_ui.CloseFrame();
    box = m_ui.WaitForMessageBox(kStepTimeoutMs);
    EXPECT_EQ(expected::kCancelQuestion, box.text);
    ASSERT_TRUE(m_ui.Answer(box, IDNO));
    EXPECT_TRUE(m_process.IsRunning());

    m_ui.CloseFrame();
    box = m_ui.WaitForMessageBox(kStepTimeoutMs);
    ASSERT_TRUE(m_ui.Answer(box, IDYES));
    EXPECT_EQ(0u, m_process.WaitForExit(kStepTimeoutMs));
    EXPECT_FALSE(ProductKeyExists()) << "cancelling before the destination is fixed writes no registry value";
}

}  // namespace
