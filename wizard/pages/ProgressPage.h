// CProgressPage: starts the installation by itself on its second timer tick and
// shows its progress; moves on to the finish page, or reports the failure.
#pragma once

#include "controls/StyledLabel.h"
#include "framework/Controls.h"
#include "wizard/WizardPage.h"

class CProgressPage : public CWizardPage {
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
    // The run's writer of one entry shows its file on the page.
    friend class CEntryFileWriter;

    // The run's steps; InstallPayload adds the script's flush to the disk.
    BOOL RunInstallation();
    // Shows a text in the file-name label at once, although the run blocks the thread.
    void ShowFileLabel(const char* text);
    void ShowPosition(int position);

    CProgressCtrl m_progress;
    CStyledLabel m_title;
    int m_nTicks = 0;
    int m_nDrawnPixels = -1;  // the bar's filled width when it was last drawn
};
