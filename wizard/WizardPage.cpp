#include "wizard/WizardPage.h"

static const COLORREF kPageBackground = RGB(255, 255, 255);
static const COLORREF kControlText = RGB(0, 0, 0);

CWizardPage::CWizardPage(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_nPageId(templateId)
{
}

BOOL CWizardPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_backBrush.CreateSolidBrush(kPageBackground);
    return TRUE;
}

HBRUSH CWizardPage::OnCtlColor(HDC hdc, HWND, UINT kind)
{
    switch (kind) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_BTN:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC:
        ::SetTextColor(hdc, kControlText);
        ::SetBkColor(hdc, kPageBackground);
        break;
    }
    return m_backBrush;
}
