#include "uninstall/ProgressWindow.h"

#include "res/resource.h"
#include "uninstall/FolderDialog.h"
#include "uninstall/HandOver.h"
#include "uninstall/OwnTexts.h"
#include "uninstall/ResultDialog.h"

static const UINT kStartTimerPeriodMs = 10;
static const DWORD kRepaintPeriodMs = 40;
// A message box's own list of what stays is cut after this many names.
static const size_t kMostLeftItemsShown = 15;

CProgressWindow::CProgressWindow(const CString& scriptFolder, HANDLE firstProcess, HANDLE report)
    : CDialog(IDD_UNINSTALL_PROGRESS), m_engine(scriptFolder, *this), m_hFirstProcess(firstProcess), m_hReport(report)
{
}

void CProgressWindow::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_UNINSTALL_PROGRESS, m_progress);
}

BOOL CProgressWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_engine.Texts().Get(TEXT_CAPTION));
    SetDlgItemText(IDC_UNINSTALL_STAGE, m_engine.Texts().Get(TEXT_CHECKING));
    m_progress.SetRange(0, 100);
    m_nTicks = 0;
    SetTimer(IDT_UNINSTALL_START, kStartTimerPeriodMs);
    return TRUE;
}

// The first tick only counts, so that the window is on screen before the run blocks it.
BOOL CProgressWindow::OnTimer(UINT_PTR)
{
    if (m_nTicks++ != 1) return TRUE;
    KillTimer(IDT_UNINSTALL_START);
    UninstallResult result = m_engine.Run();
    // The uninstaller that was started ends now, with the code; then its file can go.
    SendExitCode(m_hReport, m_engine.ExitCode());
    m_hReport = nullptr;
    WaitForFirstProcess();
    if (result != UNINSTALL_STOPPED) result = m_engine.Finish();
    ShowPending();
    ShowResult(result);
    EndDialog(result);
    return TRUE;
}

// The first uninstaller ends once it has started this copy; until then its file
// cannot be removed. The window keeps answering meanwhile.
void CProgressWindow::WaitForFirstProcess()
{
    if (!m_hFirstProcess) return;
    ShowStage(m_engine.Texts().Get(TEXT_WAITING));
    while (::MsgWaitForMultipleObjects(1, &m_hFirstProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_TIMER && message.hwnd == m_hWnd) continue;
            if (!::IsDialogMessageW(m_hWnd, &message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }
    ::CloseHandle(m_hFirstProcess);
    m_hFirstProcess = nullptr;
}

void CProgressWindow::ShowResult(UninstallResult result)
{
    const CUninstallerTexts& texts = m_engine.Texts();
    if (result == UNINSTALL_STOPPED) return;
    CString text = texts.Get(TEXT_SUCCEEDED);
    if (result == UNINSTALL_LEFT_ITEMS) {
        text = kLeftItemsText;
        const std::vector<CString>& left = m_engine.LeftItems();
        for (size_t i = 0; i < left.size() && i < kMostLeftItemsShown; ++i) text += "\n" + left[i];
        if (left.size() > kMostLeftItemsShown) text += "\n...";
    }
    CResultDialog(texts, text, this).DoModal();
}

void CProgressWindow::ShowStage(const char* text)
{
    SetDlgItemText(IDC_UNINSTALL_STAGE, text);
    m_pendingItem.Empty();
    ShowPending();
    ::UpdateWindow(m_hWnd);
}

// The label and the bar are brought up to date at most every kRepaintPeriodMs, and
// before every question: drawing each of thousands of small files would take
// longer than removing them.
void CProgressWindow::ShowItem(const char* text)
{
    m_pendingItem = text;
    if (::GetTickCount() - m_dwLastRepaint >= kRepaintPeriodMs) ShowPending();
}

void CProgressWindow::ShowProgress(int done, int total)
{
    m_nPendingPercent = total > 0 ? done * 100 / total : 100;
    if (::GetTickCount() - m_dwLastRepaint >= kRepaintPeriodMs) ShowPending();
}

void CProgressWindow::ShowPending()
{
    m_dwLastRepaint = ::GetTickCount();
    if (m_pendingItem != GetDlgItemText(IDC_UNINSTALL_ITEM)) {
        SetDlgItemText(IDC_UNINSTALL_ITEM, m_pendingItem);
        ::UpdateWindow(GetDlgItem(IDC_UNINSTALL_ITEM));
    }
    if (m_nPendingPercent != m_nShownPercent) {
        m_nShownPercent = m_nPendingPercent;
        m_progress.SetPos(m_nShownPercent);
        m_progress.UpdateWindow();
    }
}

BOOL CProgressWindow::AskRetry(const char* question)
{
    ShowPending();
    return MessageBox(question, m_engine.Texts().Get(TEXT_CAPTION), MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
}

BOOL CProgressWindow::AskYesNo(const char* question)
{
    ShowPending();
    return MessageBox(question, m_engine.Texts().Get(TEXT_CAPTION), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

FolderAnswer CProgressWindow::AskFolder(const char* explanation, const char* question)
{
    ShowPending();
    return CFolderDialog(m_engine.Texts(), explanation, question, this).Ask();
}

void CProgressWindow::Tell(const char* text)
{
    ShowPending();
    MessageBox(text, m_engine.Texts().Get(TEXT_CAPTION), MB_OK | MB_ICONWARNING);
}

void CProgressWindow::KeepAlive()
{
    MSG message;
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}
