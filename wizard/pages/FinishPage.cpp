#include "wizard/pages/FinishPage.h"

#include "res/resource.h"
#include "wizard/ControlTexts.h"

static const COLORREF kTitleColor = RGB(0, 0, 128);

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
    m_title.SetTransparent(TRUE).SetPointSize(12).SetTextColor(kTitleColor).SetBold(TRUE);
    SetControlTexts(*this, kTexts);
    return TRUE;
}

BOOL CFinishPage::OnPaint()
{
    PaintHeaderBand();
    return TRUE;
}
