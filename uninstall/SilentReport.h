// CSilentReport: the uninstaller's report when it runs without any window (/S), for
// an engine that runs unattended (CUninstaller::SetUnattended): nothing is retried,
// the run is not ended, and a folder that holds files the installation did not make
// is kept with them.
#pragma once

#include "uninstall/UninstallReport.h"

class CSilentReport : public IUninstallReport {
public:
    void ShowStage(const char*) override {}
    void ShowItem(const char*) override {}
    void ShowProgress(int, int) override {}
    BOOL AskRetry(const char*) override { return FALSE; }
    BOOL AskYesNo(const char*) override { return FALSE; }
    FolderAnswer AskFolder(const char*, const char*) override { return FOLDER_KEEP; }
    void Tell(const char*) override {}
    void KeepAlive() override {}
};
