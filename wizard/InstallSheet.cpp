#include "wizard/InstallSheet.h"

#include "app/InstallContext.h"
#include "wizard/ControlTexts.h"

static const ControlText kButtonTexts[] = {
    {IDC_BACK, SLOT_BACK},
    {IDC_NEXT, SLOT_NEXT},
    {IDCANCEL, SLOT_CANCEL},
    {IDC_FINISH, SLOT_FINISH},
};

CInstallSheet::CInstallSheet(CWnd* parent) : CWizardSheet(IDD_FRAME, parent) {}

BOOL CInstallSheet::OnInitDialog()
{
    CString title;
    title.Format("%s %s", theContext.slots[SLOT_TITLE], theContext.productDisplayName);
    SetWindowText(title);
    SetControlTexts(*this, kButtonTexts);
    SetPageArea(IDC_PAGE_AREA);
    CWizardSheet::OnInitDialog();
    return TRUE;
}
