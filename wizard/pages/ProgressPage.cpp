#include "wizard/pages/ProgressPage.h"

#include <algorithm>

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
    BOOL installed = ::InstallPayload(*this);
    DrawAll();
    return installed;
}

static LONGLONG PerformanceCount()
{
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return count.QuadPart;
}

// A control that does not redraw takes its new text or position without drawing it;
// it is drawn when Draw asks for it.
static void SetRedraw(HWND control, BOOL redraw)
{
    ::SendMessageW(control, WM_SETREDRAW, redraw, 0);
}

void CProgressPage::Draw(HWND control, const RECT* part)
{
    if (m_bDrawingHeld) SetRedraw(control, TRUE);
    ::InvalidateRect(control, part, TRUE);
    ::UpdateWindow(control);
    if (m_bDrawingHeld) SetRedraw(control, FALSE);
}

// From here on the run's changes are drawn in its pauses, not as they are made:
// the bar, drawn by the theme, can take longer than the pause after a file.
void CProgressPage::SetEntryCount(int count)
{
    m_progress.SetRange32(0, count);
    RECT bar;
    m_progress.GetClientRect(&bar);
    m_nBarWidth = bar.right - bar.left;
    m_nEntryCount = count;
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    m_slowBarDraw = frequency.QuadPart * kSlowBarDrawMs / 1000;
    SetRedraw(m_progress, FALSE);
    SetRedraw(GetDlgItem(IDC_FILE_LABEL), FALSE);
    m_bDrawingHeld = TRUE;
}

void CProgressPage::ShowFileLabel(const char* text)
{
    SetDlgItemText(IDC_FILE_LABEL, text);
    m_bLabelChanged = TRUE;
}

void CProgressPage::ShowPosition(int position)
{
    m_progress.SetPos(position);
    m_nFilledPixels = m_nEntryCount > 0 ? ::MulDiv(position, m_nBarWidth, m_nEntryCount) : position;
}

// The label is drawn for every file. The bar is drawn again when its filled part
// reaches a further pixel, and no sooner after its last drawing than 50 times what
// that drawing took: where drawing is quick that is every pixel, and a bar slower to
// draw than the pause costs the run at most a fiftieth of its time. Where drawing the
// whole bar is slow (Wine's default theme: 15 ms), only the part around the end of
// the filled part is drawn: a bar's height either side of the end, which holds the
// end's cap or chunk; the rest of the bar does not change when the end moves.
void CProgressPage::DrawInPause()
{
    if (m_bLabelChanged) {
        Draw(GetDlgItem(IDC_FILE_LABEL));
        m_bLabelChanged = FALSE;
    }
    if (m_nFilledPixels == m_nDrawnPixels) return;
    LONGLONG start = PerformanceCount();
    if (start - m_barDrawEnd < kBarDrawSpacing * m_barDrawCost) return;
    const BOOL whole = !m_bDrawBarEnd || m_nDrawnPixels < 0;
    RECT part;
    m_progress.GetClientRect(&part);
    if (!whole) {
        const int height = static_cast<int>(part.bottom - part.top);
        part.left = std::max(0, std::min(m_nDrawnPixels, m_nFilledPixels) - height);
        part.right = std::min<LONG>(part.right, std::max(m_nDrawnPixels, m_nFilledPixels) + height);
    }
    Draw(m_progress, &part);
    m_nDrawnPixels = m_nFilledPixels;
    m_barDrawEnd = PerformanceCount();
    m_barDrawCost = m_barDrawEnd - start;
    if (whole) m_bDrawBarEnd = m_barDrawCost > m_slowBarDraw;
}

// Every change drawn at once, and drawn as it is made from now on.
void CProgressPage::DrawAll()
{
    if (m_bLabelChanged) Draw(GetDlgItem(IDC_FILE_LABEL));
    if (m_nFilledPixels != m_nDrawnPixels) Draw(m_progress);
    m_bLabelChanged = FALSE;
    m_nDrawnPixels = m_nFilledPixels;
    if (!m_bDrawingHeld) return;
    m_bDrawingHeld = FALSE;
    SetRedraw(m_progress, TRUE);
    SetRedraw(GetDlgItem(IDC_FILE_LABEL), TRUE);
}
