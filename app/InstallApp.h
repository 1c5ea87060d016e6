// CInstallApp: start-up; runs the whole wizard as one modal dialog.
#pragma once

#include "framework/CWinApp.h"

class CInstallApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override { return m_nExitCode; }

private:
    // FALSE when the command line or another run ends setup.exe before the wizard.
    BOOL ReadCommandLine();
    BOOL TakeRunLockOrTell();

    int m_nExitCode = 0;
};
