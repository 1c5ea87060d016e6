#include "wizard/pages/FinishPage.h"

#include "res/resource.h"
#include "wizard/ControlTexts.h"

static const ControlText kTexts[] = {
    {IDC_HEADER_TITLE, SLOT_COMPLETE_TITLE},
    {IDC_FINISH_TEXT, SLOT_COMPLETE_TEXT},
};

CFinishPage::CFinishPage() : CWizardPage(IDD_FINISH_PAGE) {}

void CFinishPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HEADER_TITLE, m_title);
}

BOOL CFinishPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    StyleHeading(m_title, HEADER_TITLE_COLOR);
    SetControlTexts(*this, kTexts);
    return TRUE;
}

BOOL CFinishPage::OnPaint()
{
    PaintHeaderBand();
    return TRUE;
}
