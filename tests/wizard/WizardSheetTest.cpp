// The frame's navigation with pages whose hooks are scripted: hook order, refusals,
// button states, ends of the modal run and the closing of page windows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "wizard/WizardSheet.h"

namespace {

std::vector<std::string> theLog;

class ScriptedPage : public CWizardPage {
public:
    ScriptedPage(const char* name, UINT templateId) : CWizardPage(templateId), m_name(name) {}

    BOOL created = TRUE, canLeave = TRUE, queryCancel = TRUE, queryFinish = TRUE;
    int next = PAGE_NEIGHBOUR, back = PAGE_NEIGHBOUR;
    // Posted to the frame when the page is shown: drives a modal run from inside.
    int commandOnShow = 0;

    BOOL OnPageCreated() override { return Log("OnPageCreated", created); }
    void OnPageDestroying() override { Log("OnPageDestroying", 0); }
    BOOL CanLeavePage() override { return Log("CanLeavePage", canLeave); }
    void OnPageShown() override
    {
        Log("OnPageShown", 0);
        if (commandOnShow) ::PostMessageA(GetParent(), WM_COMMAND, MAKEWPARAM(commandOnShow, BN_CLICKED), 0);
    }
    BOOL QueryCancel() override { return Log("QueryCancel", queryCancel); }
    int GetBackPage() override { return Log("GetBackPage", back); }
    int GetNextPage() override { return Log("GetNextPage", next); }
    BOOL QueryFinish() override { return Log("QueryFinish", queryFinish); }

private:
    int Log(const char* hook, int result)
    {
        theLog.push_back(m_name + ":" + hook);
        return result;
    }
    std::string m_name;
};

struct Buttons {
    BOOL backVisible, backEnabled, nextVisible, nextEnabled;
    BOOL cancelVisible, cancelEnabled, finishVisible, finishEnabled;
};

BOOL HasStyle(HWND hwnd, DWORD style)
{
    return (::GetWindowLongA(hwnd, GWL_STYLE) & style) != 0;
}

Buttons ButtonsOf(const CWizardSheet& sheet)
{
    auto visible = [&](int id) { return HasStyle(sheet.GetDlgItem(id), WS_VISIBLE); };
    auto enabled = [&](int id) { return !HasStyle(sheet.GetDlgItem(id), WS_DISABLED); };
    return {visible(IDC_BACK), enabled(IDC_BACK), visible(IDC_NEXT), enabled(IDC_NEXT),
            visible(IDCANCEL), enabled(IDCANCEL), visible(IDC_FINISH), enabled(IDC_FINISH)};
}

bool operator==(const Buttons& a, const Buttons& b)
{
    return memcmp(&a, &b, sizeof(a)) == 0;
}

std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    return out << "back " << b.backVisible << b.backEnabled << " next " << b.nextVisible << b.nextEnabled
               << " cancel " << b.cancelVisible << b.cancelEnabled << " finish " << b.finishVisible
               << b.finishEnabled;
}

class WizardSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
    }

    WizardSheetTest()
        : licence("licence", IDD_LICENSE_PAGE), destination("destination", IDD_DESTINATION_PAGE),
          progress("progress", IDD_PROGRESS_PAGE), finish("finish", IDD_FINISH_PAGE)
    {
        theLog.clear();
    }

    void TearDown() override
    {
        if (sheet.m_hWnd) sheet.DestroyWindow();
    }

    void AppendAll()
    {
        sheet.AppendPage(&licence, IDD_LICENSE_PAGE);
        sheet.AppendPage(&destination, IDD_DESTINATION_PAGE);
        sheet.AppendPage(&progress, IDD_PROGRESS_PAGE);
        sheet.AppendPage(&finish, IDD_FINISH_PAGE);
    }

    // The frame as a modeless window, so that the test can press its buttons itself.
    void Open()
    {
        sheet.SetPageArea(IDC_PAGE_AREA);
        ASSERT_TRUE(sheet.Create(IDD_FRAME, nullptr));
        sheet.ShowWindow(SW_SHOW);
        theLog.clear();
    }

    CWizardSheet sheet{IDD_FRAME};
    ScriptedPage licence, destination, progress, finish;
};

const Buttons kFirst = {TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, TRUE};
const Buttons kMiddle = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, TRUE};
const Buttons kLocked = {TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, TRUE};
// Back and Next are hidden as they were (Back enabled by the move, Next still locked).
const Buttons kLast = {FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, TRUE};

TEST_F(WizardSheetTest, WalksThePagesWithTheirButtonStates)
{
    AppendAll();
    Open();
    EXPECT_EQ(&licence, sheet.GetCurrentPage());
    EXPECT_EQ(kFirst, ButtonsOf(sheet));

    sheet.OnNext();
    EXPECT_EQ(&destination, sheet.GetCurrentPage());
    EXPECT_EQ(kMiddle, ButtonsOf(sheet));
    EXPECT_FALSE(HasStyle(licence.m_hWnd, WS_VISIBLE));
    EXPECT_TRUE(HasStyle(destination.m_hWnd, WS_VISIBLE));
    EXPECT_FALSE(HasStyle(destination.m_hWnd, WS_DISABLED)) << "pages are created disabled and enabled when shown";

    sheet.OnBack();
    EXPECT_EQ(&licence, sheet.GetCurrentPage());
    EXPECT_EQ(kFirst, ButtonsOf(sheet));

    sheet.OnNext();
    sheet.OnNext();
    EXPECT_EQ(&progress, sheet.GetCurrentPage());
    EXPECT_EQ(kLocked, ButtonsOf(sheet)) << "Back was enabled first, then locked";

    sheet.OnNext();
    EXPECT_EQ(&finish, sheet.GetCurrentPage());
    EXPECT_EQ(kLast, ButtonsOf(sheet));
}

TEST_F(WizardSheetTest, CallsHooksInOrderAndCreatesAPageOnce)
{
    AppendAll();
    Open();
    sheet.OnNext();
    sheet.OnBack();
    sheet.OnNext();
    const std::vector<std::string> expected = {
        "licence:GetNextPage", "destination:OnPageCreated", "licence:CanLeavePage", "destination:OnPageShown",
        "destination:GetBackPage", "destination:CanLeavePage", "licence:OnPageShown",
        "licence:GetNextPage", "licence:CanLeavePage",
        "destination:OnPageShown"};
    EXPECT_EQ(expected, theLog);
}

struct Refusal {
    const char* what;
    void (*arrange)(ScriptedPage& current, ScriptedPage& target);
};

const Refusal kRefusals[] = {
    {"target's OnPageCreated", [](ScriptedPage&, ScriptedPage& target) { target.created = FALSE; }},
    {"current's CanLeavePage", [](ScriptedPage& current, ScriptedPage&) { current.canLeave = FALSE; }},
    {"GetNextPage stays", [](ScriptedPage& current, ScriptedPage&) { current.next = PAGE_STAY; }},
    {"GetNextPage names no page", [](ScriptedPage& current, ScriptedPage&) { current.next = 4242; }},
};

TEST_F(WizardSheetTest, RefusedMoveLeavesWizardAndButtonsUnchanged)
{
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        CWizardSheet frame(IDD_FRAME);
        ScriptedPage first("first", IDD_LICENSE_PAGE), second("second", IDD_DESTINATION_PAGE);
        frame.AppendPage(&first, IDD_LICENSE_PAGE);
        frame.AppendPage(&second, IDD_DESTINATION_PAGE);
        frame.SetPageArea(IDC_PAGE_AREA);
        ASSERT_TRUE(frame.Create(IDD_FRAME, nullptr));
        frame.ShowWindow(SW_SHOW);
        refusal.arrange(first, second);

        frame.OnNext();
        EXPECT_EQ(&first, frame.GetCurrentPage());
        EXPECT_EQ(kFirst, ButtonsOf(frame));
        EXPECT_TRUE(HasStyle(first.m_hWnd, WS_VISIBLE));
        if (second.m_bWindowCreated) {
            EXPECT_FALSE(HasStyle(second.m_hWnd, WS_VISIBLE));
        }
        frame.DestroyWindow();
    }
}

TEST_F(WizardSheetTest, PageThatNamesItselfIsHiddenAndShownAgain)
{
    AppendAll();
    Open();
    licence.next = IDD_LICENSE_PAGE;
    sheet.OnNext();
    const std::vector<std::string> expected = {"licence:GetNextPage", "licence:CanLeavePage", "licence:OnPageShown"};
    EXPECT_EQ(expected, theLog);
    EXPECT_EQ(&licence, sheet.GetCurrentPage());
}

TEST_F(WizardSheetTest, SinglePageFrameOffersFinishOnly)
{
    sheet.AppendPage(&licence, IDD_LICENSE_PAGE);
    Open();
    Buttons buttons = ButtonsOf(sheet);
    EXPECT_TRUE(buttons.finishVisible);
    EXPECT_FALSE(buttons.nextEnabled);
    EXPECT_FALSE(buttons.backEnabled);
}

TEST_F(WizardSheetTest, ClosesEveryCreatedPageOnceWhenTheFrameGoes)
{
    AppendAll();
    Open();
    sheet.OnNext();
    sheet.DestroyWindow();
    const std::vector<std::string> expected = {"licence:CanLeavePage", "licence:OnPageDestroying",
                                               "destination:CanLeavePage", "destination:OnPageDestroying"};
    std::vector<std::string> closing(theLog.end() - 4, theLog.end());
    EXPECT_EQ(expected, closing);
    EXPECT_FALSE(licence.m_bWindowCreated);
    EXPECT_FALSE(progress.m_bWindowCreated);
}

TEST_F(WizardSheetTest, CancelAsksCreatedPagesAndStopsAtTheFirstNo)
{
    AppendAll();
    Open();
    sheet.OnNext();
    licence.queryCancel = FALSE;
    theLog.clear();
    sheet.OnCancel();
    EXPECT_EQ(std::vector<std::string>{"licence:QueryCancel"}, theLog);
    EXPECT_TRUE(sheet.IsWindowVisible()) << "a refused cancel keeps the wizard";
    EXPECT_EQ(kMiddle, ButtonsOf(sheet));
}

struct ModalEnd {
    const char* what;
    int command;
    INT_PTR result;
};

TEST_F(WizardSheetTest, ModalRunEndsWithFinishOrCancel)
{
    const ModalEnd ends[] = {{"Finish", IDC_FINISH, IDC_FINISH}, {"Cancel", IDCANCEL, IDCANCEL}};
    for (const ModalEnd& end : ends) {
        SCOPED_TRACE(end.what);
        CWizardSheet frame(IDD_FRAME);
        ScriptedPage only("only", IDD_FINISH_PAGE);
        only.commandOnShow = end.command;
        frame.AppendPage(&only, IDD_FINISH_PAGE);
        frame.SetPageArea(IDC_PAGE_AREA);
        theLog.clear();
        EXPECT_EQ(end.result, frame.DoModal());
        EXPECT_EQ("only:OnPageDestroying", theLog.back());
    }
}

TEST_F(WizardSheetTest, FinishIsRefusedByAnyCreatedPage)
{
    AppendAll();
    Open();
    sheet.OnNext();
    destination.queryFinish = FALSE;
    theLog.clear();
    sheet.OnFinish();
    const std::vector<std::string> expected = {"destination:CanLeavePage", "licence:QueryFinish",
                                               "destination:QueryFinish"};
    EXPECT_EQ(expected, theLog);
    EXPECT_TRUE(sheet.IsWindowVisible());
}

}  // namespace
