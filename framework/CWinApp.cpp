#include "framework/CWinApp.h"

#include <ole2.h>

#include "framework/SystemLibrary.h"
#include "framework/WideText.h"

static CWinApp* theWinApp = nullptr;

CWinApp::CWinApp()
{
    theWinApp = this;
}

CWinApp::~CWinApp()
{
    if (theWinApp == this) theWinApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return theWinApp;
}

HINSTANCE AfxGetInstanceHandle()
{
    return theWinApp && theWinApp->m_hInstance ? theWinApp->m_hInstance : ::GetModuleHandleA(nullptr);
}

int AfxMessageBox(const char* text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    CWnd owner;
    owner.m_hWnd = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    int answer = owner.MessageBox(text, app ? app->m_strAppName : "", type);
    owner.m_hWnd = nullptr;
    return answer;
}

BOOL AfxOleInit()
{
    return SUCCEEDED(::OleInitialize(nullptr));
}

void AfxEnableControlContainer()
{
}

static CString ModuleBaseName(HINSTANCE instance)
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(instance, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    const wchar_t* dot = nullptr;
    for (const wchar_t* p = name; *p; ++p)
        if (*p == L'.') dot = p;
    return TextFromWide(name, dot ? static_cast<int>(dot - name) : -1);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictDllSearchToSystemFolder();
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    app->m_strAppName = ModuleBaseName(instance);
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
