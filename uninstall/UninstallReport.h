// What the uninstaller's engine shows and asks while it runs; its window implements it.
#pragma once

#include "framework/Types.h"

enum FolderAnswer {
    FOLDER_KEEP,        // keep the folder and its content
    FOLDER_REMOVE,      // remove this folder's remaining content
    FOLDER_REMOVE_ALL,  // the same for this and every later folder, without asking again
};

class IUninstallReport {
public:
    virtual ~IUninstallReport() = default;
    // The stage the run is in (checking, removing files, removing registry keys).
    virtual void ShowStage(const char* text) = 0;
    // The file or folder being removed.
    virtual void ShowItem(const char* text) = 0;
    virtual void ShowProgress(int done, int total) = 0;
    // Retry or Cancel; TRUE for Retry.
    virtual BOOL AskRetry(const char* question) = 0;
    // Yes or No; TRUE for Yes.
    virtual BOOL AskYesNo(const char* question) = 0;
    virtual FolderAnswer AskFolder(const char* explanation, const char* question) = 0;
    virtual void Tell(const char* text) = 0;
    // Called between two steps: lets Windows see that the window is alive.
    virtual void KeepAlive() = 0;
};
