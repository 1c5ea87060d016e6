#include "uninstall/UninstallApp.h"

#include <commctrl.h>

#include <cstdlib>

#include "app/ExitCodes.h"
#include "framework/WidePath.h"
#include "install/InstallNames.h"
#include "install/RemovalRules.h"
#include "uninstall/OwnTexts.h"
#include "uninstall/ProgressWindow.h"
#include "uninstall/TempCopy.h"
#include "uninstall/UninstallRunLock.h"

CUninstallApp theApp;

namespace {

// The copy's command line: "<copy>" /parent=<inheritable handle of the first process> /from="<original>"
const char kParentSwitch[] = " /parent=";
const char kFromSwitch[] = " /from=\"";

CString ModulePath()
{
    wchar_t path[MAX_PATH] = L"";
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? TextFromWide(path, static_cast<int>(length)) : CString();
}

// A message box of its own, before any window exists.
int Ask(const CUninstallerTexts& texts, const char* text, UINT type)
{
    CWnd desktop;
    return desktop.MessageBox(text, texts.Get(TEXT_CAPTION), type);
}

void TellScriptUnusable(const CUninstaller& engine)
{
    Ask(CUninstallerTexts(), engine.LoadFailureText(), MB_OK | MB_ICONERROR);
}

BOOL ParseCopyArguments(const char* commandLine, HANDLE* firstProcess, CString* originalPath)
{
    const char* parent = strstr(commandLine, kParentSwitch);
    const char* from = strstr(commandLine, kFromSwitch);
    if (!parent || !from) return FALSE;
    *firstProcess = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(strtoul(parent + strlen(kParentSwitch), nullptr, 10)));
    const char* start = from + strlen(kFromSwitch);
    const char* end = strchr(start, '"');
    if (!end || end == start) return FALSE;
    *originalPath = CString(start, static_cast<int>(end - start));
    return TRUE;
}

}  // namespace

BOOL CUninstallApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);

    const CString selfPath = ModulePath();
    HANDLE firstProcess = nullptr;
    CString originalPath;
    if (ParseCopyArguments(TextFromWide(::GetCommandLineW()), &firstProcess, &originalPath))
        RunCopy(originalPath, firstProcess);
    else if (!TakeRunLockOrTell())
        m_nExitCode = EXIT_CODE_ANOTHER_RUN;
    else
        AskAndHandOver(selfPath);
    return FALSE;
}

void CUninstallApp::AskAndHandOver(const CString& selfPath)
{
    const CString folder = FolderOfPath(selfPath);
    CProgressWindow probe(folder, nullptr);
    if (!probe.Engine().LoadScript()) {
        TellScriptUnusable(probe.Engine());
        return;
    }
    const CUninstallerTexts& texts = probe.Engine().Texts();
    if (Ask(texts, texts.Fill(TEXT_SURE, texts.Get(TEXT_PRODUCT)), MB_YESNO | MB_ICONQUESTION) != IDYES) return;

    CTempCopy copy;
    if (!copy.Create(selfPath)) {
        Ask(texts, texts.Fill(TEXT_CANNOT_COPY, selfPath, copy.Path()), MB_OK | MB_ICONERROR);
        return;
    }
    // A running program cannot remove its own file: Windows removes the copy at the
    // next restart, even when the copy never gets to its end.
    copy.RemoveAtRestart();
    // The copy waits on this handle for this process to end.
    HANDLE self = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self, SYNCHRONIZE,
                      TRUE, 0);
    CString commandLine;
    commandLine.Format("\"%s\"%s%lu%s%s\"", static_cast<const char*>(copy.Path()), kParentSwitch,
                       static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(self)), kFromSwitch,
                       static_cast<const char*>(selfPath));
    HANDLE started = self ? copy.Start(commandLine) : nullptr;
    if (started) {
        HandRunLockTo(started);
        ::CloseHandle(started);
        return;
    }
    copy.Remove();
    Ask(texts, texts.Fill(TEXT_CANNOT_COPY, selfPath, copy.Path()), MB_OK | MB_ICONERROR);
}

void CUninstallApp::RunCopy(const CString& originalPath, HANDLE firstProcess)
{
    const CString folder = FolderOfPath(originalPath);
    CProgressWindow window(folder, firstProcess);
    if (window.Engine().LoadScript()) {
        m_pMainWnd = &window;
        window.DoModal();
        m_pMainWnd = nullptr;
    } else {
        TellScriptUnusable(window.Engine());
    }
}
