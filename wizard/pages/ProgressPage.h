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
    void SetEntryCount(int count) override;
    void ShowPosition(int position) override;
    void ShowFileLabel(const char* text) override;

    CProgressCtrl m_progress;
    CStyledLabel m_title;
    int m_nTicks = 0;
    int m_nDrawnPixels = -1;  // the bar's filled width when it was last drawn
};
