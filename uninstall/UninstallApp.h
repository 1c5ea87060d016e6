// CUninstallApp: start-up of uninstall.exe. Started as the user starts it, it asks
// whether to uninstall (not with /S), copies itself to the temporary folder, hands
// over to the copy and ends with the exit code the copy sends once it has done the
// work; the copy, which can remove the product's folder, removes the rest after that.
#pragma once

#include <windows.h>

#include "framework/CWinApp.h"

class CUninstallApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override { return m_nExitCode; }

private:
    // Each answers the process's exit code (app/ExitCodes.h).
    int AskAndHandOver(const CString& selfPath, BOOL silent);
    int RunCopy(const CString& originalPath, HANDLE firstProcess, HANDLE report, BOOL silent);

    int m_nExitCode = 0;
};
