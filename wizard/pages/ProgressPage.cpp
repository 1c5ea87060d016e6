#include "wizard/pages/ProgressPage.h"

#include "app/InstallContext.h"
#include "res/resource.h"
#include "wizard/ControlTexts.h"
#include "wizard/WizardSheet.h"

static const UINT kStartTimerPeriodMs = 10;

static const ControlText kTexts[] = {
    {IDC_HEADER_TITLE, SLOT_PROGRESS_TITLE},
    {IDC_PROGRESS_CAPTION, SLOT_PROGRESS_CAPTION},
    {IDC_FILE_LABEL, SLOT_FILE_NAME},
};

CProgressPage::CProgressPage() : CWizardPage(IDD_PROGRESS_PAGE) {}

void CProgressPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_HEADER_TITLE, m_title);
}

BOOL CProgressPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    StyleHeading(m_title, HEADER_TITLE_COLOR);
    SetControlTexts(*this, kTexts);
    SetTimer(IDT_PROGRESS_START, kStartTimerPeriodMs);
    m_nTicks = 0;
    return TRUE;
}

BOOL CProgressPage::OnPaint()
{
    PaintHeaderBand();
    return TRUE;
}

// The first tick only counts, so that the page is on screen before the run blocks it.
BOOL CProgressPage::OnTimer(UINT_PTR)
{
    if (m_nTicks == 1) {
        if (InstallPayload()) {
            m_pSheet->OnNext();
        } else {
            MessageBox(theContext.slots[SLOT_SETUP_FAILED], theContext.messageCaption, MB_OK | MB_ICONERROR);
            m_pSheet->OnFinish();
        }
    } else {
        ++m_nTicks;
    }
    return FALSE;
}

void CProgressPage::ShowFileLabel(const char* text)
{
    SetDlgItemText(IDC_FILE_LABEL, text);
    ::UpdateWindow(GetDlgItem(IDC_FILE_LABEL));
}

void CProgressPage::ShowPosition(int position)
{
    m_progress.SetPos(position);
    m_progress.UpdateWindow();
}
