// CProgressPage: starts the installation by itself on its second timer tick and
// shows its progress; moves on to the finish page, or reports the failure.
#pragma once

#include "controls/StyledLabel.h"
#include "framework/Controls.h"
#include "install/InstallProgress.h"
#include "wizard/WizardPage.h"

class CProgressPage : public CWizardPage, private IInstallProgress {
public:
    CProgressPage();
    BOOL OnInitDialog() override;
    // The whole installation run; TRUE when the payload is on disk.
    BOOL InstallPayload();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnPaint() override;
    BOOL OnTimer(UINT_PTR id) override;

private:
    // The bar is drawn again no sooner than this many times its last drawing took.
    static constexpr LONGLONG kBarDrawSpacing = 50;
    // A whole drawing of the bar that takes longer is slow.
    static constexpr LONGLONG kSlowBarDrawMs = 2;

    void SetEntryCount(int count) override;
    void ShowPosition(int position) override;
    void ShowFileLabel(const char* text) override;
    void DrawInPause() override;
    void DrawAll() override;
    // Draws the control, or only a part of it, now.
    void Draw(HWND control, const RECT* part = nullptr);

    CProgressCtrl m_progress;
    CStyledLabel m_title;
    int m_nTicks = 0;
    int m_nEntryCount = 0;
    int m_nBarWidth = 0;
    int m_nFilledPixels = 0;  // the bar's filled width at its position
    int m_nDrawnPixels = -1;  // the bar's filled width when it was last drawn
    BOOL m_bLabelChanged = FALSE;
    BOOL m_bDrawingHeld = FALSE;  // the label and the bar wait for DrawInPause or DrawAll
    LONGLONG m_barDrawEnd = 0;    // performance counts
    LONGLONG m_barDrawCost = 0;
    LONGLONG m_slowBarDraw = 0;
    BOOL m_bDrawBarEnd = FALSE;  // drawing the whole bar is slow: only its end is drawn
};
