#include "uninstall/FolderDialog.h"

#include "res/resource.h"
#include "uninstall/WindowPlacement.h"

CFolderDialog::CFolderDialog(const CUninstallerTexts& texts, const char* explanation, const char* question,
                             CWnd* parent)
    : CDialog(IDD_UNINSTALL_FOLDER, parent), m_texts(texts), m_explanation(explanation), m_question(question)
{
}

FolderAnswer CFolderDialog::Ask()
{
    switch (DoModal()) {
    case IDC_FOLDER_REMOVE: return FOLDER_REMOVE;
    case IDC_FOLDER_REMOVE_ALL: return FOLDER_REMOVE_ALL;
    default: return FOLDER_KEEP;
    }
}

BOOL CFolderDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pParentWnd) PlaceBelowOwner(m_hWnd, m_pParentWnd->m_hWnd);
    SetWindowText(m_texts.Get(TEXT_CAPTION));
    SetDlgItemText(IDC_FOLDER_EXPLANATION, m_explanation);
    SetDlgItemText(IDC_FOLDER_QUESTION, m_question);
    SetDlgItemText(IDC_FOLDER_REMOVE, m_texts.Get(TEXT_REMOVE));
    SetDlgItemText(IDC_FOLDER_REMOVE_ALL, m_texts.Get(TEXT_REMOVE_ALL));
    SetDlgItemText(IDC_FOLDER_KEEP, m_texts.Get(TEXT_KEEP));
    ::SetFocus(GetDlgItem(IDC_FOLDER_KEEP));
    return FALSE;  // the focus is set
}

BOOL CFolderDialog::OnCommand(int id, int)
{
    switch (id) {
    case IDC_FOLDER_REMOVE:
    case IDC_FOLDER_REMOVE_ALL:
    case IDC_FOLDER_KEEP:
        EndDialog(id);
        return TRUE;
    case IDOK:  // Enter: the default button
    case IDCANCEL:  // Escape and the close box keep the folder
        EndDialog(IDC_FOLDER_KEEP);
        return TRUE;
    }
    return FALSE;
}
