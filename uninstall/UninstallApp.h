// CUninstallApp: start-up of uninstall.exe. Started as the user starts it, it asks
// whether to uninstall, copies itself to the temporary folder and hands over to the
// copy; the copy, which can remove the product's folder, does the work.
#pragma once

#include "framework/CWinApp.h"

class CUninstallApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override { return m_nExitCode; }

private:
    void AskAndHandOver(const CString& selfPath);
    void RunCopy(const CString& originalPath, HANDLE firstProcess);

    int m_nExitCode = 0;
};
