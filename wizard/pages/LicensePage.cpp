#include "wizard/pages/LicensePage.h"

#include "app/InstallContext.h"
#include "framework/CWinApp.h"
#include "res/resource.h"
#include "wizard/ControlTexts.h"

static const COLORREF kTitleColor = RGB(127, 0, 255);  // violet

static const ControlText kTexts[] = {
    {IDC_LICENSE_TITLE, SLOT_WELCOME},
    {IDC_LICENSE_PROMPT, SLOT_LICENSE_PROMPT},
    {IDC_ACCEPT, SLOT_ACCEPT},
    {IDC_DECLINE, SLOT_DECLINE},
};

CLicensePage::CLicensePage() : CWizardPage(IDD_LICENSE_PAGE) {}

void CLicensePage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LICENSE_TITLE, m_title);
}

BOOL CLicensePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    StyleHeading(m_title, kTitleColor);
    ::CheckRadioButton(m_hWnd, IDC_ACCEPT, IDC_DECLINE, IDC_ACCEPT);
    ShowLicenceText();
    SetControlTexts(*this, kTexts);
    return TRUE;
}

// The licence resource is plain text without a terminating zero; a missing one
// leaves the box empty.
void CLicensePage::ShowLicenceText()
{
    HINSTANCE module = AfxGetInstanceHandle();
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(theContext.licenceResourceId & 0xFFFF), "FILE");
    if (!resource) return;
    HGLOBAL loaded = ::LoadResource(module, resource);
    const char* bytes = static_cast<const char*>(::LockResource(loaded));
    if (!bytes) return;
    SetDlgItemText(IDC_LICENSE_TEXT, CString(bytes, static_cast<int>(::SizeofResource(module, resource))));
}

BOOL CLicensePage::QueryCancel()
{
    return MessageBox(theContext.slots[SLOT_CANCEL_QUESTION], theContext.messageCaption,
                      MB_YESNO | MB_ICONQUESTION) != IDNO;
}

int CLicensePage::GetNextPage()
{
    if (::IsDlgButtonChecked(m_hWnd, IDC_DECLINE) == BST_CHECKED) {
        MessageBox(theContext.slots[SLOT_MUST_ACCEPT], theContext.messageCaption, MB_OK | MB_ICONINFORMATION);
        return PAGE_STAY;
    }
    return PAGE_NEIGHBOUR;
}

// The radio buttons are one group: the focus goes to the chosen one.
HWND CLicensePage::GetFocusControl()
{
    BOOL declined = ::IsDlgButtonChecked(m_hWnd, IDC_DECLINE) == BST_CHECKED;
    return GetDlgItem(declined ? IDC_DECLINE : IDC_ACCEPT);
}
