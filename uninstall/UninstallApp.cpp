#include "uninstall/UninstallApp.h"

#include <commctrl.h>

#include <cstdlib>

#include "app/ExitCodes.h"
#include "framework/WidePath.h"
#include "install/InstallNames.h"
#include "install/RemovalRules.h"
#include "uninstall/OwnTexts.h"
#include "uninstall/HandOver.h"
#include "uninstall/ProgressWindow.h"
#include "uninstall/SilentReport.h"
#include "uninstall/TempCopy.h"
#include "uninstall/UninstallRunLock.h"

CUninstallApp theApp;

namespace {

// The copy's command line: "<copy>" /parent=<inheritable handle of the first process>
// /report=<inheritable handle of the exit code's pipe> [/S] /from="<original>"
const char kParentSwitch[] = " /parent=";
const char kReportSwitch[] = " /report=";
const char kFromSwitch[] = " /from=\"";
// Removes the product without any window (as the registered QuietUninstallString does).
const char kSilentSwitch[] = "/S";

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

struct CopyArguments {
    HANDLE firstProcess = nullptr;
    HANDLE report = nullptr;
    BOOL silent = FALSE;
    CString originalPath;
};

HANDLE HandleAfter(const char* commandLine, const char* name)
{
    const char* found = strstr(commandLine, name);
    return found ? reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(strtoul(found + strlen(name), nullptr, 10)))
                 : nullptr;
}

BOOL ParseCopyArguments(const char* commandLine, CopyArguments* arguments)
{
    const char* parent = strstr(commandLine, kParentSwitch);
    const char* from = strstr(commandLine, kFromSwitch);
    if (!parent || !from) return FALSE;
    arguments->firstProcess = HandleAfter(commandLine, kParentSwitch);
    arguments->report = HandleAfter(commandLine, kReportSwitch);
    const size_t silentLength = strlen(kSilentSwitch);
    arguments->silent = from - commandLine > static_cast<ptrdiff_t>(silentLength) &&
                        _strnicmp(from - silentLength, kSilentSwitch, silentLength) == 0;
    const char* start = from + strlen(kFromSwitch);
    const char* end = strchr(start, '"');
    if (!end || end == start) return FALSE;
    arguments->originalPath = CString(start, static_cast<int>(end - start));
    return TRUE;
}

// The started uninstaller's own switch: /S, in any case, after the program's name.
BOOL IsSilentCommandLine(const wchar_t* commandLine)
{
    const wchar_t* rest = commandLine;
    if (*rest == L'"') {
        rest = wcschr(rest + 1, L'"');
        rest = rest ? rest + 1 : L"";
    } else {
        while (*rest && *rest != L' ') ++rest;
    }
    for (;;) {
        while (*rest == L' ' || *rest == L'\t') ++rest;
        if (!*rest) return FALSE;
        const wchar_t* end = rest;
        while (*end && *end != L' ' && *end != L'\t') ++end;
        if (end - rest == 2 && rest[0] == L'/' && (rest[1] == L'S' || rest[1] == L's')) return TRUE;
        rest = end;
    }
}

}  // namespace

BOOL CUninstallApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);

    const CString selfPath = ModulePath();
    CopyArguments copy;
    const BOOL silent = IsSilentCommandLine(::GetCommandLineW());
    if (ParseCopyArguments(TextFromWide(::GetCommandLineW()), &copy))
        m_nExitCode = RunCopy(copy.originalPath, copy.firstProcess, copy.report, copy.silent);
    else if (!TakeRunLockOrTell(silent))
        m_nExitCode = EXIT_CODE_ANOTHER_RUN;
    else
        m_nExitCode = AskAndHandOver(selfPath, silent);
    return FALSE;
}

int CUninstallApp::AskAndHandOver(const CString& selfPath, BOOL silent)
{
    const CString folder = FolderOfPath(selfPath);
    CProgressWindow probe(folder, nullptr, nullptr);
    if (!probe.Engine().LoadScript()) {
        if (!silent) TellScriptUnusable(probe.Engine());
        return EXIT_CODE_FAILED;
    }
    const CUninstallerTexts& texts = probe.Engine().Texts();
    if (!silent && Ask(texts, texts.Fill(TEXT_SURE, texts.Get(TEXT_PRODUCT)), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return EXIT_CODE_CANCELLED;

    CTempCopy copy;
    if (!copy.Create(selfPath)) {
        if (!silent) Ask(texts, texts.Fill(TEXT_CANNOT_COPY, selfPath, copy.Path()), MB_OK | MB_ICONERROR);
        return EXIT_CODE_FAILED;
    }
    // A running program cannot remove its own file: Windows removes the copy at the
    // next restart, even when the copy never gets to its end.
    copy.RemoveAtRestart();
    // The copy waits on this handle for this process to end, and sends the exit code
    // through the pipe's end that it inherits.
    HANDLE self = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self, SYNCHRONIZE,
                      TRUE, 0);
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    HANDLE received = nullptr, sent = nullptr;
    if (::CreatePipe(&received, &sent, &inheritable, 0)) ::SetHandleInformation(received, HANDLE_FLAG_INHERIT, 0);
    CString commandLine;
    commandLine.Format("\"%s\"%s%lu%s%lu%s%s%s\"", static_cast<const char*>(copy.Path()), kParentSwitch,
                       static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(self)), kReportSwitch,
                       static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(sent)), silent ? " /S" : "", kFromSwitch,
                       static_cast<const char*>(selfPath));
    HANDLE started = self && sent ? copy.Start(commandLine) : nullptr;
    if (sent) ::CloseHandle(sent);
    if (started) {
        HandRunLockTo(started);
        ::CloseHandle(started);
        return ReceiveExitCode(received);
    }
    if (received) ::CloseHandle(received);
    copy.Remove();
    if (!silent) Ask(texts, texts.Fill(TEXT_CANNOT_COPY, selfPath, copy.Path()), MB_OK | MB_ICONERROR);
    return EXIT_CODE_FAILED;
}

int CUninstallApp::RunCopy(const CString& originalPath, HANDLE firstProcess, HANDLE report, BOOL silent)
{
    const CString folder = FolderOfPath(originalPath);
    if (silent) {
        CSilentReport quiet;
        CUninstaller engine(folder, quiet);
        engine.SetUnattended();
        if (!engine.LoadScript()) {
            SendExitCode(report, EXIT_CODE_FAILED);
            return EXIT_CODE_FAILED;
        }
        const UninstallResult result = engine.Run();
        const int code = engine.ExitCode();
        SendExitCode(report, code);
        if (firstProcess) {
            ::WaitForSingleObject(firstProcess, INFINITE);
            ::CloseHandle(firstProcess);
        }
        if (result != UNINSTALL_STOPPED) engine.Finish();
        return code;
    }
    CProgressWindow window(folder, firstProcess, report);
    if (!window.Engine().LoadScript()) {
        SendExitCode(report, EXIT_CODE_FAILED);
        TellScriptUnusable(window.Engine());
        return EXIT_CODE_FAILED;
    }
    m_pMainWnd = &window;
    window.DoModal();
    m_pMainWnd = nullptr;
    return window.Engine().ExitCode();
}
