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

BOOL CWizardSheet::HideCurrentPage()
{
    CWizardPage* current = GetCurrentPage();
    if (!current) return TRUE;
    if (!current->CanLeavePage()) return FALSE;
    current->ShowWindow(SW_HIDE);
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
    return first ? ShowPage(first) : FALSE;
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

void CWizardSheet::EnableButton(int id, BOOL enable)
{
    if (HWND button = GetDlgItem(id)) ::EnableWindow(button, enable);
}

void CWizardSheet::ShowButton(int id, BOOL visible)
{
    if (HWND button = GetDlgItem(id)) ::ShowWindow(button, visible ? SW_SHOW : SW_HIDE);
}

BOOL CWizardSheet::OnInitDialog()
{
    HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_FRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CDialog::OnInitDialog();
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

BOOL CWizardSheet::OnCommand(int id, int notifyCode)
{
    if (notifyCode != BN_CLICKED && notifyCode != 1) return FALSE;
    switch (id) {
    case IDC_FINISH: OnFinish(); return TRUE;
    case IDC_BACK: OnBack(); return TRUE;
    case IDC_NEXT: OnNext(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    }
    return CDialog::OnCommand(id, notifyCode);
}

void CWizardSheet::OnDestroy()
{
    for (int i = 0; i < m_pageList.GetCount(); ++i) ClosePage(PageAt(i));
}
