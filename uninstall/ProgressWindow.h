// CProgressWindow: the uninstaller's small window (caption, a label, a progress bar).
// It runs the engine on its second timer tick, shows what the engine reports and asks
// its questions; it then sends the exit code to the uninstaller that started it,
// waits for that one to end, lets the engine remove the rest and ends with the result.
#pragma once

#include "framework/CDialog.h"
#include "framework/Controls.h"
#include "uninstall/Uninstaller.h"

class CProgressWindow : public CDialog, private IUninstallReport {
public:
    // firstProcess: the uninstaller to wait for, or null; report: the pipe that takes
    // its exit code (HandOver.h), or null.
    CProgressWindow(const CString& scriptFolder, HANDLE firstProcess, HANDLE report);
    CUninstaller& Engine() { return m_engine; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnTimer(UINT_PTR id) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}  // the run cannot be broken off here, only at a question

private:
    void WaitForFirstProcess();
    void ShowResult(UninstallResult result);
    // Draws the latest item and position.
    void ShowPending();

    void ShowStage(const char* text) override;
    void ShowItem(const char* text) override;
    void ShowProgress(int done, int total) override;
    BOOL AskRetry(const char* question) override;
    BOOL AskYesNo(const char* question) override;
    FolderAnswer AskFolder(const char* explanation, const char* question) override;
    void Tell(const char* text) override;
    void KeepAlive() override;

    CUninstaller m_engine;
    HANDLE m_hFirstProcess;
    HANDLE m_hReport;
    CProgressCtrl m_progress;
    int m_nTicks = 0;
    DWORD m_dwLastRepaint = 0;
    CString m_pendingItem;
    int m_nPendingPercent = 0;
    int m_nShownPercent = 0;
};
