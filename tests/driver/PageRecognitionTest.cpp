// The driver tells the finish page by what only it has, on one look: windows of this
// process laid out like the wizard's frame and pages, in the states a run passes.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/driver/UiDriver.h"

namespace {

HWND MakeDialog(HWND parent, DWORD style)
{
    return ::CreateWindowExA(0, "#32770", "", style, 0, 0, 400, 300, parent, nullptr, nullptr, nullptr);
}

void AddControl(HWND parent, const char* windowClass, int id, BOOL visible)
{
    DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0);
    ::CreateWindowExA(0, windowClass, "", style, 0, 0, 50, 20, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

struct PageCase {
    const char* what;
    int controls[2];  // 0: none
    BOOL finishVisible;
    BOOL finishEnabled;
    BOOL isFinishPage;
};

TEST(PageRecognitionTest, FinishPageOnlyWithItsTextAloneAndFinishUsable)
{
    const PageCase cases[] = {
        {"destination page, which also has control 1009", {IDC_FINISH_TEXT, IDC_PATH_EDIT}, FALSE, FALSE, FALSE},
        {"progress page", {IDC_PROGRESS, IDC_FILE_LABEL}, FALSE, FALSE, FALSE},
        {"a text and a bar", {IDC_FINISH_TEXT, IDC_PROGRESS}, TRUE, TRUE, FALSE},
        {"finish page before Finish shows", {IDC_FINISH_TEXT, 0}, FALSE, TRUE, FALSE},
        {"finish page while Finish is disabled", {IDC_FINISH_TEXT, 0}, TRUE, FALSE, FALSE},
        {"finish page", {IDC_FINISH_TEXT, 0}, TRUE, TRUE, TRUE},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND frame = MakeDialog(nullptr, WS_POPUP | WS_VISIBLE);
        ASSERT_TRUE(frame);
        AddControl(frame, "Static", IDC_PAGE_AREA, TRUE);
        AddControl(frame, "Button", IDC_FINISH, c.finishVisible);
        ::EnableWindow(::GetDlgItem(frame, IDC_FINISH), c.finishEnabled);
        HWND page = MakeDialog(frame, WS_CHILD | WS_VISIBLE);
        for (int id : c.controls)
            if (id) AddControl(page, "Static", id, TRUE);

        UiDriver ui(::GetCurrentProcessId());
        ASSERT_EQ(frame, ui.WaitForFrame(5000));
        EXPECT_EQ(page, ui.CurrentPage());
        EXPECT_EQ(c.isFinishPage, ui.IsFinishPageShown());
        ::ShowWindow(page, SW_HIDE);
        EXPECT_FALSE(ui.IsFinishPageShown()) << "no page shown";
        ::DestroyWindow(frame);
    }
}

}  // namespace
