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
    m_nDrawnPixels = -1;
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

BOOL CProgressPage::InstallPayload()
{
    KillTimer(IDT_PROGRESS_START);
    return ::InstallPayload(*this);
}

void CProgressPage::SetEntryCount(int count)
{
    m_progress.SetRange32(0, count);
}

void CProgressPage::ShowFileLabel(const char* text)
{
    SetDlgItemText(IDC_FILE_LABEL, text);
    ::UpdateWindow(GetDlgItem(IDC_FILE_LABEL));
}

// Drawing the bar costs more than writing a small file, and with many files most
// positions fill no further pixel. The position is set for every file; the bar is
// drawn again, whole, when its filled part reaches a further pixel.
void CProgressPage::ShowPosition(int position)
{
    RECT bar;
    m_progress.GetClientRect(&bar);
    int range = static_cast<int>(m_progress.SendMessage(PBM_GETRANGE, FALSE, 0));
    int filled = range > 0 ? ::MulDiv(position, bar.right - bar.left, range) : position;
    if (filled == m_nDrawnPixels) {
        m_progress.SendMessage(WM_SETREDRAW, FALSE);
        m_progress.SetPos(position);
        m_progress.SendMessage(WM_SETREDRAW, TRUE);
        return;
    }
    m_progress.SetPos(position);
    ::InvalidateRect(m_progress, nullptr, TRUE);
    m_progress.UpdateWindow();
    m_nDrawnPixels = filled;
}
