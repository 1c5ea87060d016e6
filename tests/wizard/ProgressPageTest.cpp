// The progress page's protocol with this build's four-file payload: the run starts
// on the second tick, and the bar and the label follow it file by file.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/InstallContext.h"
#include "app/SelectLanguage.h"
#include "res/resource.h"
#include "wizard/WizardSheet.h"
#include "wizard/pages/ProgressPage.h"

namespace {

struct Recorded {
    std::vector<std::pair<WPARAM, LPARAM>> ranges;
    std::vector<WPARAM> positions;
    std::vector<std::string> labels;
    int ticks = 0;
    int rangesAtFirstTickEnd = -1;
};
Recorded theRecord;
WNDPROC theBarProc, theLabelProc;

LRESULT CALLBACK RecordBar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PBM_SETRANGE || message == PBM_SETRANGE32) theRecord.ranges.push_back({wParam, lParam});
    if (message == PBM_SETPOS) theRecord.positions.push_back(wParam);
    return ::CallWindowProcA(theBarProc, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK RecordLabel(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) theRecord.labels.push_back(reinterpret_cast<const char*>(lParam));
    return ::CallWindowProcA(theLabelProc, hwnd, message, wParam, lParam);
}

std::string TempFolder()
{
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "progress-page-test";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

void RemoveWhatTheRunMade(const std::string& folder)
{
    for (const char* name : {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"})
        ::DeleteFileA((folder + name).c_str());
    ::RemoveDirectoryA(folder.c_str());
    std::string product = theContext.productDisplayName;
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE,
                     ("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product).c_str());
    char programs[MAX_PATH], desktop[MAX_PATH];
    ::SHGetSpecialFolderPathA(nullptr, programs, CSIDL_PROGRAMS, FALSE);
    ::SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE);
    std::string group = std::string(programs) + "\\" + product;
    for (const char* link : {"\xD3\xC5\xBB\xAF\xC8\xED\xBC\xFE.lnk", "\xD0\xB6\xD4\xD8.lnk"})
        ::DeleteFileA((group + "\\" + link).c_str());
    ::RemoveDirectoryA(group.c_str());
    ::DeleteFileA((std::string(desktop) + "\\\xD3\xC5\xBB\xAF\xC8\xED\xBC\xFE.lnk").c_str());
}

TEST(ProgressPageTest, StartsOnTheSecondTickAndFollowsTheRunFileByFile)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    ::CoInitialize(nullptr);
    SelectLanguage(1252);
    const std::string folder = TempFolder();
    theContext.installFolder = folder.c_str();

    CWizardSheet sheet(IDD_FRAME);
    CWizardPage before(IDD_LICENSE_PAGE), after(IDD_FINISH_PAGE);
    CProgressPage progress;
    sheet.AppendPage(&before, IDD_LICENSE_PAGE);
    sheet.AppendPage(&progress, IDD_PROGRESS_PAGE);
    sheet.AppendPage(&after, IDD_FINISH_PAGE);
    sheet.SetPageArea(IDC_PAGE_AREA);
    ASSERT_TRUE(sheet.Create(IDD_FRAME, nullptr));
    sheet.ShowWindow(SW_SHOW);
    sheet.OnNext();
    ASSERT_EQ(&progress, sheet.GetCurrentPage());

    theBarProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        progress.GetDlgItem(IDC_PROGRESS), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordBar)));
    theLabelProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        progress.GetDlgItem(IDC_FILE_LABEL), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordLabel)));

    DWORD start = ::GetTickCount();
    MSG message;
    while (sheet.GetCurrentPage() != &after && ::GetTickCount() - start < 30000) {
        if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::Sleep(1);
            continue;
        }
        bool tick = message.message == WM_TIMER && message.hwnd == progress.m_hWnd;
        ::DispatchMessageA(&message);
        if (tick && ++theRecord.ticks == 1) theRecord.rangesAtFirstTickEnd = static_cast<int>(theRecord.ranges.size());
    }

    EXPECT_EQ(&after, sheet.GetCurrentPage()) << "a successful run moves on to the finish page";
    EXPECT_EQ(2, theRecord.ticks) << "the run stops its timer on the second tick";
    EXPECT_EQ(0, theRecord.rangesAtFirstTickEnd) << "the run never starts on the first tick";
    // The 32-bit form: bounds 0 and 4 as they stand.
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{0, 4}}), theRecord.ranges);
    EXPECT_EQ((std::vector<WPARAM>{0, 1, 2, 3}), theRecord.positions);
    const std::vector<std::string> labels = {
        "Copy File:" + folder + "SpecsList.ini", "Copy File:" + folder + "Optimization.dll",
        "Copy File:" + folder + "Optimization.exe", "Copy File:" + folder + "uninstall.exe", "Creating link..."};
    EXPECT_EQ(labels, theRecord.labels);
    // The run holds back the drawing of the bar and the label while it works, and
    // gives it back at its end.
    for (int id : {IDC_PROGRESS, IDC_FILE_LABEL})
        EXPECT_TRUE(::GetWindowLongW(progress.GetDlgItem(id), GWL_STYLE) & WS_VISIBLE) << "control " << id;

    sheet.DestroyWindow();
    RemoveWhatTheRunMade(folder);
}

}  // namespace
