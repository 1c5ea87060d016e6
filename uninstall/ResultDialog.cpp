#include "uninstall/ResultDialog.h"

#include "res/resource.h"
#include "uninstall/WindowPlacement.h"

CResultDialog::CResultDialog(const CUninstallerTexts& texts, const char* text, CWnd* parent)
    : CDialog(IDD_UNINSTALL_RESULT, parent), m_texts(texts), m_text(text)
{
}

BOOL CResultDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pParentWnd) PlaceBelowOwner(m_hWnd, m_pParentWnd->m_hWnd);
    SetWindowText(m_texts.Get(TEXT_CAPTION));
    SetDlgItemText(IDC_RESULT_TEXT, m_text);
    SetDlgItemText(IDOK, m_texts.Get(TEXT_OK));
    return TRUE;
}
