#include "wizard/WizardSheet.h"

#include "framework/CWinApp.h"

// The installation runs on this page: while it is current no button may be pressed.
static const UINT kLockedPageId = IDD_PROGRESS_PAGE;

CWizardSheet::CWizardSheet(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CWizardSheet::AppendPage(CWizardPage* page, UINT pageId)
{
    m_pageList.AddTail(page);
    page->m_nPageId = pageId;
}

CWizardPage* CWizardSheet::PageAt(int index) const
{
    return static_cast<CWizardPage*>(m_pageList.GetAt(index));
}

CWizardPage* CWizardSheet::GetCurrentPage() const
{
    for (int i = 0; i < m_pageList.GetCount(); ++i)
        if (PageAt(i)->m_bShown) return PageAt(i);
    return nullptr;
}

CWizardPage* CWizardSheet::FindPageById(UINT pageId) const
{
    for (int i = 0; i < m_pageList.GetCount(); ++i)
        if (PageAt(i)->m_nPageId == pageId) return PageAt(i);
    return nullptr;
}

CWizardPage* CWizardSheet::ResolveTarget(CWizardPage* current, int target, int step) const
{
    if (target == PAGE_STAY) return nullptr;
    if (target == PAGE_NEIGHBOUR) return PageAt(m_pageList.Find(current) + step);
    return FindPageById(static_cast<UINT>(target));
}

BOOL CWizardSheet::ShowPage(CWizardPage* page)
{
    if (!page->m_bWindowCreated) {
        if (!page->Create(page->m_nPageId & 0xFFFF, this)) return FALSE;
        page->m_bWindowCreated = TRUE;
        page->m_pSheet = this;
        if (!page->OnPageCreated()) return FALSE;
    }
    if (!HideCurrentPage()) return FALSE;

    RECT area;
    ::GetWindowRect(GetDlgItem(m_nPageAreaId), &area);
    ScreenToClient(&area);
    ::SetWindowPos(page->m_hWnd, nullptr, area.left, area.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    page->EnableWindow(TRUE);
    page->ShowWindow(SW_SHOW);
    page->Invalidate(TRUE);
    page->UpdateWindow();
    page->OnPageShown();
    page->m_bShown = TRUE;
    return TRUE;
}

// A hidden page is disabled as well: neither Tab, a mnemonic nor the focus can
// reach its controls, and the dialog manager never handles a key on one of them.
BOOL CWizardSheet::HideCurrentPage()
{
    CWizardPage* current = GetCurrentPage();
    if (!current) return TRUE;
    if (!current->CanLeavePage()) return FALSE;
    current->ShowWindow(SW_HIDE);
    current->EnableWindow(FALSE);
    current->m_bShown = FALSE;
    return TRUE;
}

BOOL CWizardSheet::ShowFirstPage()
{
    CWizardPage* first = FirstPage();
    if (!HideCurrentPage()) return FALSE;
    SetBackEnabled(FALSE);
    if (m_pageList.GetCount() > 1) {
        SetFinishVisible(FALSE);
        SetNextEnabled(TRUE);
    } else {
        SetFinishVisible(TRUE);
        SetNextEnabled(FALSE);
    }
    if (!first || !ShowPage(first)) return FALSE;
    FocusCurrentPage();
    return TRUE;
}

BOOL CWizardSheet::ClosePage(CWizardPage* page)
{
    if (!page->m_bWindowCreated) return TRUE;
    if (!page->CanLeavePage()) return FALSE;
    page->OnPageDestroying();
    page->DestroyWindow();
    page->m_bWindowCreated = FALSE;
    return TRUE;
}

BOOL* CWizardSheet::EnablingOf(int id)
{
    for (ButtonEnabling& button : m_buttonEnabling)
        if (button.id == id) return &button.enabled;
    return nullptr;
}

// Hidden buttons are disabled too, so that a click or a key that reaches one
// does nothing; the enabling asked for takes effect once the button shows again.
void CWizardSheet::ApplyButtonState(int id)
{
    HWND button = GetDlgItem(id);
    BOOL* enabled = EnablingOf(id);
    if (!button || !enabled) return;
    BOOL shown = (::GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE) != 0;
    ::EnableWindow(button, *enabled && shown);
}

void CWizardSheet::EnableButton(int id, BOOL enable)
{
    if (BOOL* enabled = EnablingOf(id)) *enabled = enable;
    ApplyButtonState(id);
}

void CWizardSheet::ShowButton(int id, BOOL visible)
{
    if (HWND button = GetDlgItem(id)) ::ShowWindow(button, visible ? SW_SHOW : SW_HIDE);
    ApplyButtonState(id);
}

// Shown and enabled; the visibility is the button's own, whether or not the frame is on screen yet.
BOOL CWizardSheet::IsButtonUsable(int id) const
{
    HWND button = GetDlgItem(id);
    return button && (::GetWindowLongA(button, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

static BOOL IsTabStop(HWND control)
{
    return (::GetWindowLongA(control, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) ==
           (WS_TABSTOP | WS_VISIBLE);
}

// A radio group is one stop: the focus goes to its chosen button.
static HWND CheckedInGroup(HWND page, HWND radio)
{
    if (!(::SendMessageA(radio, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return radio;
    HWND member = radio;
    do {
        if (::SendMessageA(member, BM_GETCHECK, 0, 0) == BST_CHECKED) return member;
        member = ::GetNextDlgGroupItem(page, member, FALSE);
    } while (member && member != radio);
    return radio;
}

// The frame's shown buttons and the current page's controls, in window order.
HWND CWizardSheet::NextTabStop(HWND from, BOOL backwards) const
{
    CWizardPage* current = GetCurrentPage();
    HWND stops[64];
    int count = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child && count < 64; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (current && child == current->m_hWnd) {
            for (HWND control = ::GetWindow(child, GW_CHILD); control && count < 64;
                 control = ::GetWindow(control, GW_HWNDNEXT))
                if (IsTabStop(control)) stops[count++] = CheckedInGroup(child, control);
        } else if (IsTabStop(child) && !(::GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
            stops[count++] = child;
        }
    }
    if (count == 0) return nullptr;
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (stops[i] == from) at = i;
    if (at < 0) return stops[backwards ? count - 1 : 0];
    return stops[(at + (backwards ? count - 1 : 1)) % count];
}

void CWizardSheet::FocusCurrentPage()
{
    CWizardPage* current = GetCurrentPage();
    if (!current) return;
    int defaultId = !IsButtonUsable(IDC_NEXT) && IsButtonUsable(IDC_FINISH) ? IDC_FINISH : IDC_NEXT;
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(defaultId));
    HWND control = current->GetFocusControl();
    if (!control && IsButtonUsable(defaultId)) control = GetDlgItem(defaultId);
    if (!control) return;
    // Before the frame is on screen the focus cannot be placed yet (and the dialog
    // manager places its own after initialisation): the request waits in the queue.
    if (IsWindowVisible())
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    else
        ::PostMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

// The frame opens in the middle of the work area of the monitor that holds the
// mouse, or of the primary monitor when there is no mouse position.
void CWizardSheet::CenterOnScreen()
{
    POINT cursor = {0, 0};
    if (!::GetCursorPos(&cursor)) cursor = {0, 0};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    RECT area;
    if (::GetMonitorInfoA(::MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor))
        area = monitor.rcWork;
    else if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        return;
    RECT frame;
    ::GetWindowRect(m_hWnd, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // A frame larger than the area keeps its caption bar on the screen.
    int x = area.left + ((area.right - area.left) - width) / 2;
    int y = area.top + ((area.bottom - area.top) - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x > area.left ? x : area.left, y > area.top ? y : area.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWizardSheet::OnInitDialog()
{
    for (ButtonEnabling& button : m_buttonEnabling)
        button.enabled = ::IsWindowEnabled(GetDlgItem(button.id));
    HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_FRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CDialog::OnInitDialog();
    CenterOnScreen();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    ShowFirstPage();
    return TRUE;
}

void CWizardSheet::OnNext()
{
    CWizardPage* current = GetCurrentPage();
    if (!current) return;
    CWizardPage* target = ResolveTarget(current, current->GetNextPage(), +1);
    if (!target || !ShowPage(target)) return;

    SetBackEnabled(TRUE);
    if (target->m_nPageId == kLockedPageId) {
        SetBackEnabled(FALSE);
        SetNextEnabled(FALSE);
        SetCancelEnabled(FALSE);
    }
    if (target == LastPage()) {
        SetFinishEnabled(TRUE);
        SetFinishVisible(TRUE);
        SetCancelVisible(FALSE);
        SetBackVisible(FALSE);
        SetNextVisible(FALSE);
        SetCancelEnabled(TRUE);
    }
    FocusCurrentPage();
}

void CWizardSheet::OnBack()
{
    CWizardPage* current = GetCurrentPage();
    if (!current) return;
    CWizardPage* target = ResolveTarget(current, current->GetBackPage(), -1);
    if (!target || !ShowPage(target)) return;

    if (target == FirstPage()) {
        SetBackEnabled(FALSE);
        SetFinishVisible(FALSE);
    }
    SetNextEnabled(TRUE);
    FocusCurrentPage();
}

void CWizardSheet::OnFinish()
{
    CWizardPage* current = GetCurrentPage();
    if (!current || !current->CanLeavePage()) return;
    for (int i = 0; i < m_pageList.GetCount(); ++i)
        if (PageAt(i)->m_bWindowCreated && !PageAt(i)->QueryFinish()) return;
    UpdateData(TRUE);
    EndDialog(IDC_FINISH);
}

void CWizardSheet::OnCancel()
{
    for (int i = 0; i < m_pageList.GetCount(); ++i)
        if (PageAt(i)->m_bWindowCreated && !PageAt(i)->QueryCancel()) return;
    CDialog::OnCancel();
}

// On the last page nothing is left to cancel: Cancel is hidden, and Esc or the
// close box end the wizard as Finish does. Where Cancel is disabled (while the
// installation runs) they do nothing.
void CWizardSheet::OnCancelCommand()
{
    HWND cancel = GetDlgItem(IDCANCEL);
    BOOL cancelShown = cancel && (::GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE);
    if (!cancelShown && IsButtonUsable(IDC_FINISH))
        OnFinish();
    else if (!cancel || IsButtonUsable(IDCANCEL))
        OnCancel();
}

BOOL CWizardSheet::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The close box and Alt+F4 take Cancel's road here, also where the dialog
    // manager would refuse them because the Cancel button is disabled.
    if (message == WM_CLOSE) {
        OnCancelCommand();
        result = 0;
        return TRUE;
    }
    // Tab and Shift+Tab (WM_NEXTDLGCTL naming a direction): the frame keeps its
    // own order, because the dialog manager does not leave a page backwards on
    // every platform.
    if (message == WM_NEXTDLGCTL && !LOWORD(lParam)) {
        if (HWND next = NextTabStop(::GetFocus(), wParam != 0))
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
        result = 0;
        return TRUE;
    }
    return CDialog::OnMessage(message, wParam, lParam, result);
}

BOOL CWizardSheet::OnCommand(int id, int notifyCode)
{
    if (notifyCode != BN_CLICKED && notifyCode != 1) return FALSE;
    switch (id) {
    // A Finish command counts only from a button the user can see and press;
    // the progress page calls OnFinish itself after a failed run.
    case IDC_FINISH:
        if (IsButtonUsable(IDC_FINISH)) OnFinish();
        return TRUE;
    case IDC_BACK: OnBack(); return TRUE;
    case IDC_NEXT: OnNext(); return TRUE;
    case IDCANCEL: OnCancelCommand(); return TRUE;
    }
    return CDialog::OnCommand(id, notifyCode);
}

void CWizardSheet::OnDestroy()
{
    for (int i = 0; i < m_pageList.GetCount(); ++i) ClosePage(PageAt(i));
}
