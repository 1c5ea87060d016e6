// The wizard as the user first meets it: frame texts, the licence page, refusing
// Next while declined, and the cancel question on every page.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/SetupRun.h"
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

class LicencePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vardello Server");
        ASSERT_TRUE(run.Start());
    }

    SetupRun run;
    UiDriver& ui = run.ui;
};

TEST_F(LicencePageTest, ShowsFrameAndLicenceInSimplifiedChinese)
{
    EXPECT_EQ(expected::kTitle, UiDriver::Text(ui.Frame()));
    const std::pair<int, const char*> captions[] = {
        {IDC_BACK, expected::kBack}, {IDC_NEXT, expected::kNext},
        {IDCANCEL, expected::kCancel}, {IDC_FINISH, expected::kFinish}};
    for (const auto& caption : captions)
        EXPECT_EQ(caption.second, UiDriver::Text(ui.FrameControl(caption.first))) << caption.first;

    const std::pair<int, const char*> pageTexts[] = {
        {IDC_LICENSE_TITLE, expected::kWelcome}, {IDC_LICENSE_PROMPT, expected::kLicencePrompt},
        {IDC_ACCEPT, expected::kAccept}, {IDC_DECLINE, expected::kDecline}};
    for (const auto& text : pageTexts)
        EXPECT_EQ(text.second, UiDriver::Text(ui.PageControl(text.first))) << text.first;

    std::string licence = ResourceBytes(theOptions.setupExe, IDR_LICENSE_GBK);
    ASSERT_FALSE(licence.empty());
    EXPECT_EQ(licence, UiDriver::Text(ui.PageControl(IDC_LICENSE_TEXT)));

    EXPECT_TRUE(UiDriver::IsChecked(ui.PageControl(IDC_ACCEPT)));
    EXPECT_FALSE(UiDriver::IsChecked(ui.PageControl(IDC_DECLINE)));
    run.ExpectButtons("licence page", kButtonsOnLicence);
    run.Screenshot("licence-page");

    MessageBoxSeen box = run.ClickAndAnswer(ui.FrameControl(IDCANCEL), IDYES);
    EXPECT_EQ(expected::kCancelQuestion, box.text);
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_CANCELLED), run.process.WaitForExit(kStepTimeoutMs));
}

TEST_F(LicencePageTest, DeclineStopsNextAndAcceptMovesOn)
{
    UiDriver::Click(ui.PageControl(IDC_DECLINE));
    ui.Settle();
    MessageBoxSeen box = run.ClickAndAnswer(ui.FrameControl(IDC_NEXT), IDOK);
    EXPECT_EQ("Install", box.caption);
    EXPECT_EQ(expected::kMustAccept, box.text);
    EXPECT_TRUE(ui.NoMessageBox());
    EXPECT_TRUE(ui.PageControl(IDC_LICENSE_TEXT)) << "the licence page must stay";
    run.ExpectButtons("licence page after decline", kButtonsOnLicence);

    UiDriver::Click(ui.PageControl(IDC_ACCEPT));
    ui.Settle();
    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    ASSERT_TRUE(ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));
    EXPECT_TRUE(ui.NoMessageBox());
    run.ExpectButtons("destination page", kButtonsOnDestination);

    // Back returns to the same licence page, as the user left it.
    UiDriver::Click(ui.FrameControl(IDC_BACK));
    ASSERT_TRUE(ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs));
    EXPECT_TRUE(UiDriver::IsChecked(ui.PageControl(IDC_ACCEPT)));
    run.ExpectButtons("licence page after Back", kButtonsOnLicence);

    run.ClickAndAnswer(ui.FrameControl(IDCANCEL), IDYES);
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_CANCELLED), run.process.WaitForExit(kStepTimeoutMs));
}

TEST_F(LicencePageTest, CancelAsksOnEveryPageAndNoKeepsTheWizard)
{
    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    ASSERT_TRUE(ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs));

    MessageBoxSeen box = run.ClickAndAnswer(ui.FrameControl(IDCANCEL), IDNO);
    EXPECT_EQ("Install", box.caption);
    EXPECT_EQ(expected::kCancelQuestion, box.text);
    EXPECT_TRUE(run.process.IsRunning());
    EXPECT_TRUE(ui.PageControl(IDC_PATH_EDIT)) << "No must keep the destination page";
    run.ExpectButtons("destination page after No", kButtonsOnDestination);

    // The caption's close box asks the same question.
    ui.CloseFrame();
    box = ui.WaitForMessageBox(kStepTimeoutMs);
    EXPECT_EQ(expected::kCancelQuestion, box.text);
    ASSERT_TRUE(ui.Answer(box, IDNO));
    EXPECT_TRUE(run.process.IsRunning());

    ui.CloseFrame();
    box = ui.WaitForMessageBox(kStepTimeoutMs);
    ASSERT_TRUE(ui.Answer(box, IDYES));
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_CANCELLED), run.process.WaitForExit(kStepTimeoutMs));
    EXPECT_FALSE(ProductKeyExists()) << "cancelling before the destination is fixed writes no registry value";
}

}  // namespace
