#include "app/InstallApp.h"

#include <commctrl.h>

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/InstallContext.h"
#include "app/LanguageTable.h"
#include "app/RunLock.h"
#include "app/SelectLanguage.h"
#include "framework/CodePage.h"
#include "framework/WideText.h"
#include "res/resource.h"
#include "wizard/InstallSheet.h"
#include "wizard/pages/DestinationPage.h"
#include "wizard/pages/FinishPage.h"
#include "wizard/pages/LicensePage.h"
#include "wizard/pages/ProgressPage.h"

// Start-up fixes the simplified Chinese texts.
static const int kSetupCodePage = CODE_PAGE_SIMPLIFIED_CHINESE;

CInstallApp theApp;

// The progress bar's window class must be registered before its page is created.
static void EnableCommonControls()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
}

// A message box before any window of the wizard exists, with the wizard's caption.
static void Tell(const char* text, UINT type)
{
    CWnd desktop;
    desktop.MessageBox(text, theContext.messageCaption, type);
}

BOOL CInstallApp::ReadCommandLine()
{
    SetupOptions options;
    CString refused;
    const CString commandLine = TextFromWide(::GetCommandLineW());
    if (!ParseSetupArguments(SkipProgramName(commandLine), &options, &refused)) {
        CString text;
        text.Format("%s %s\n\n", theContext.slots[SLOT_UNKNOWN_SWITCH], static_cast<const char*>(refused));
        Tell(text + SwitchesText(theContext.slots), MB_OK | MB_ICONERROR);
        m_nExitCode = EXIT_CODE_FAILED;
        return FALSE;
    }
    if (options.help) {
        Tell(SwitchesText(theContext.slots), MB_OK | MB_ICONINFORMATION);
        m_nExitCode = EXIT_CODE_INSTALLED;
        return FALSE;
    }
    theContext.proposedFolder = options.folder;
    return TRUE;
}

BOOL CInstallApp::TakeRunLockOrTell()
{
    if (TakeRunLock()) return TRUE;
    Tell(theContext.slots[SLOT_ANOTHER_RUN], MB_OK | MB_ICONWARNING);
    m_nExitCode = EXIT_CODE_ANOTHER_RUN;
    return FALSE;
}

BOOL CInstallApp::InitInstance()
{
    theContext.codePage = kSetupCodePage;
    SelectLanguage(kSetupCodePage);
    // The 950 table's texts are Big5; all others are read as GB18030, a superset of 936.
    AfxSetTextCodePage(kSetupCodePage == CODE_PAGE_TRADITIONAL_CHINESE ? CODEPAGE_BIG5 : CODEPAGE_GB18030);
    m_nExitCode = EXIT_CODE_FAILED;
    if (!ReadCommandLine() || !TakeRunLockOrTell()) return FALSE;

    AfxEnableControlContainer();
    if (!AfxOleInit()) {
        AfxMessageBox("Could not initialize COM dll", MB_OK, 0);
        return FALSE;
    }
    EnableCommonControls();
    theContext.headerIconId = IDI_HEADER;

    CInstallSheet sheet;
    CLicensePage licensePage;
    CDestinationPage destinationPage;
    CProgressPage progressPage;
    CFinishPage finishPage;

    sheet.AppendPage(&licensePage, IDD_LICENSE_PAGE);
    sheet.AppendPage(&destinationPage, IDD_DESTINATION_PAGE);
    sheet.AppendPage(&progressPage, IDD_PROGRESS_PAGE);
    sheet.AppendPage(&finishPage, IDD_FINISH_PAGE);

    m_pMainWnd = &sheet;
    const INT_PTR ended = sheet.DoModal();
    m_pMainWnd = nullptr;
    // Finish ends a failed run too, from the progress page; only a run that succeeded
    // shows the finish page.
    if (ended == IDCANCEL)
        m_nExitCode = EXIT_CODE_CANCELLED;
    else if (ended == IDC_FINISH && finishPage.m_bShown)
        m_nExitCode = EXIT_CODE_INSTALLED;
    return FALSE;
}
