// The installation run and what it reports while it works: the progress page
// implements IInstallProgress, so that the run knows no window.
#pragma once

#include "framework/Types.h"

class IInstallProgress {
public:
    // The bar's range: one step per entry.
    virtual void SetEntryCount(int count) = 0;
    virtual void ShowPosition(int position) = 0;
    // Shows a text in the file-name label at once, although the run blocks the thread.
    virtual void ShowFileLabel(const char* text) = 0;

protected:
    ~IInstallProgress() = default;
};

// The whole run: registration, the payload's files, their script lines, the shortcuts
// and the script's flush to the disk; TRUE when all of it is done.
BOOL InstallPayload(IInstallProgress& progress);
