// The frame's navigation with pages whose hooks are scripted: hook order, refusals,
// button states, ends of the modal run and the closing of page windows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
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
    UINT messageOnShow = 0;

    BOOL OnPageCreated() override { return Log("OnPageCreated", created); }
    void OnPageDestroying() override { Log("OnPageDestroying", 0); }
    BOOL CanLeavePage() override { return Log("CanLeavePage", canLeave); }
    void OnPageShown() override
    {
        Log("OnPageShown", 0);
        if (commandOnShow) ::PostMessageA(GetParent(), WM_COMMAND, MAKEWPARAM(commandOnShow, BN_CLICKED), 0);
        if (messageOnShow) ::PostMessageA(GetParent(), messageOnShow, 0, 0);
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

// A hidden button is disabled as well.
const Buttons kFirst = {TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE};
const Buttons kMiddle = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE};
const Buttons kLocked = {TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE};
const Buttons kLast = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE};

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

// The frame's own message queue, until nothing is left in it.
void Pump()
{
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

int DefaultId(const CWizardSheet& sheet)
{
    LRESULT answer = ::SendMessageA(sheet.m_hWnd, DM_GETDEFID, 0, 0);
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
}

TEST_F(WizardSheetTest, HiddenButtonsAreDisabledAndGetTheirEnablingBackWhenShown)
{
    AppendAll();
    Open();
    sheet.SetCancelEnabled(FALSE);
    sheet.SetCancelVisible(FALSE);
    sheet.SetCancelEnabled(TRUE);
    EXPECT_FALSE(::IsWindowEnabled(sheet.GetDlgItem(IDCANCEL))) << "enabled while hidden";
    sheet.SetCancelVisible(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(sheet.GetDlgItem(IDCANCEL))) << "the enabling asked for while hidden";

    sheet.SetBackVisible(FALSE);
    sheet.SetBackVisible(TRUE);
    EXPECT_FALSE(::IsWindowEnabled(sheet.GetDlgItem(IDC_BACK))) << "Back stays disabled on the first page";
}

TEST_F(WizardSheetTest, FinishCommandCountsOnlyFromAShownEnabledButton)
{
    AppendAll();
    Open();
    sheet.OnNext();
    HWND finish = sheet.GetDlgItem(IDC_FINISH);
    struct Case {
        const char* what;
        void (*send)(HWND frame, HWND finish);
    };
    const Case cases[] = {
        {"command", [](HWND frame, HWND button) {
             ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(IDC_FINISH, BN_CLICKED), reinterpret_cast<LPARAM>(button));
         }},
        {"click", [](HWND, HWND button) { ::SendMessageA(button, BM_CLICK, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theLog.clear();
        c.send(sheet.m_hWnd, finish);
        Pump();
        EXPECT_TRUE(theLog.empty()) << "the hidden Finish must not finish: " << theLog.front();
        EXPECT_TRUE(sheet.IsWindowVisible());
    }
    // The progress page's own road after a failed run still finishes.
    sheet.OnFinish();
    EXPECT_EQ("destination:QueryFinish", theLog.back());
}

TEST_F(WizardSheetTest, CancelCommandDoesNothingWhileTheRunLocksTheButtons)
{
    AppendAll();
    Open();
    sheet.OnNext();
    sheet.OnNext();
    ASSERT_EQ(&progress, sheet.GetCurrentPage());
    theLog.clear();
    ::SendMessageA(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ::SendMessageA(sheet.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(theLog.empty()) << theLog.front();
}

TEST_F(WizardSheetTest, ShownPageTakesTheFocusAndHiddenPagesCannot)
{
    AppendAll();
    Open();
    Pump();
    // The first page's first tab stop, the licence text; Next is the default button.
    EXPECT_EQ(licence.GetDlgItem(IDC_LICENSE_TEXT), ::GetFocus());
    EXPECT_EQ(IDC_NEXT, DefaultId(sheet));

    sheet.OnNext();
    HWND path = destination.GetDlgItem(IDC_PATH_EDIT);
    EXPECT_EQ(path, ::GetFocus());
    EXPECT_FALSE(::IsWindowEnabled(licence.m_hWnd)) << "a hidden page is disabled";
    ::SetFocus(licence.GetDlgItem(IDC_LICENSE_TEXT));
    EXPECT_EQ(path, ::GetFocus()) << "a control of a hidden page cannot take the focus";

    sheet.OnNext();
    sheet.OnNext();
    ASSERT_EQ(&finish, sheet.GetCurrentPage());
    EXPECT_EQ(sheet.GetDlgItem(IDC_FINISH), ::GetFocus()) << "a page without tab stops leaves it to Finish";
    EXPECT_EQ(IDC_FINISH, DefaultId(sheet));
    for (ScriptedPage* hidden : {&licence, &destination, &progress}) {
        EXPECT_FALSE(::IsWindowEnabled(hidden->m_hWnd));
        EXPECT_FALSE(HasStyle(hidden->m_hWnd, WS_VISIBLE));
    }
    ::SetFocus(destination.GetDlgItem(IDC_BROWSE));
    EXPECT_EQ(sheet.GetDlgItem(IDC_FINISH), ::GetFocus()) << "the hidden browse button cannot take the focus";
}

TEST_F(WizardSheetTest, TabRunsThroughThePageAndTheShownButtonsBothWays)
{
    AppendAll();
    Open();
    sheet.OnNext();
    const HWND cycle[] = {sheet.GetDlgItem(IDC_BACK), sheet.GetDlgItem(IDC_NEXT), sheet.GetDlgItem(IDCANCEL),
                          destination.GetDlgItem(IDC_PATH_EDIT), destination.GetDlgItem(IDC_BROWSE)};
    const int n = static_cast<int>(std::size(cycle));
    ::SendMessageA(sheet.m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cycle[0]), TRUE);
    for (int i = 1; i <= n; ++i) {
        ::SendMessageA(sheet.m_hWnd, WM_NEXTDLGCTL, FALSE, FALSE);
        EXPECT_EQ(cycle[i % n], ::GetFocus()) << "Tab number " << i;
    }
    for (int i = n - 1; i >= 0; --i) {
        ::SendMessageA(sheet.m_hWnd, WM_NEXTDLGCTL, TRUE, FALSE);
        EXPECT_EQ(cycle[i], ::GetFocus()) << "Shift+Tab to stop " << i;
    }
}

TEST_F(WizardSheetTest, EscAndTheCloseBoxOnTheLastPageFinish)
{
    const ModalEnd ends[] = {{"Esc", IDCANCEL, IDC_FINISH}, {"close box", 0, IDC_FINISH}};
    for (const ModalEnd& end : ends) {
        SCOPED_TRACE(end.what);
        CWizardSheet frame(IDD_FRAME);
        ScriptedPage first("first", IDD_LICENSE_PAGE), last("last", IDD_FINISH_PAGE);
        first.commandOnShow = IDC_NEXT;
        if (end.command)
            last.commandOnShow = end.command;
        else
            last.messageOnShow = WM_CLOSE;
        frame.AppendPage(&first, IDD_LICENSE_PAGE);
        frame.AppendPage(&last, IDD_FINISH_PAGE);
        frame.SetPageArea(IDC_PAGE_AREA);
        theLog.clear();
        EXPECT_EQ(end.result, frame.DoModal());
        EXPECT_EQ(theLog.end(), std::find(theLog.begin(), theLog.end(), "first:QueryCancel")) << "no cancel question";
    }
}

// A key on a control of a hidden page once made the dialog manager's mnemonic
// search loop for ever: it walks the visible windows only, so it never came back
// to the control it started from. Hidden pages are disabled, so that no control
// of theirs can hold the focus, and every key reaches a shown window.
DWORD WINAPI EndIfStillSearching(LPVOID returned)
{
    if (::WaitForSingleObject(returned, 10000) == WAIT_OBJECT_0) return 0;
    fprintf(stderr, "the dialog manager did not return from a key in 10 s\n");
    ::ExitProcess(1);
}

TEST_F(WizardSheetTest, NoControlOfAHiddenPageCanTakeAKey)
{
    AppendAll();
    Open();
    sheet.OnNext();
    sheet.OnNext();
    sheet.OnNext();
    HWND finishButton = sheet.GetDlgItem(IDC_FINISH);
    for (ScriptedPage* hidden : {&licence, &destination, &progress}) {
        for (HWND control = ::GetWindow(hidden->m_hWnd, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
            ::SetFocus(control);
            EXPECT_EQ(finishButton, ::GetFocus()) << "control " << ::GetDlgCtrlID(control) << " of a hidden page";
        }
    }
    HANDLE returned = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE guard = ::CreateThread(nullptr, 0, EndIfStillSearching, returned, 0, nullptr);
    MSG space = {};
    space.hwnd = ::GetFocus();
    space.message = WM_CHAR;
    space.wParam = ' ';
    space.lParam = 0x00390001;
    ::IsDialogMessageA(sheet.m_hWnd, &space);
    ::SetEvent(returned);
    ::WaitForSingleObject(guard, INFINITE);
    ::CloseHandle(guard);
    ::CloseHandle(returned);
}

}  // namespace
