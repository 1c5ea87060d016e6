// CWinApp: the application object; the framework's WinMain runs its InitInstance.
#pragma once

#include "framework/CWnd.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();

    // Runs once after all static objects exist; FALSE ends the application.
    virtual BOOL InitInstance() { return FALSE; }
    // The process's exit code when InitInstance has ended the application.
    virtual int ExitInstance() { return 0; }
    virtual int Run() { return 0; }

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;  // the module's file name without extension
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// A message box owned by the main window and captioned with the application's name.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
BOOL AfxOleInit();
void AfxEnableControlContainer();
