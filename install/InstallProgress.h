// The installation run and what it reports while it works: the progress page
// implements IInstallProgress, so that the run knows no window.
#pragma once

#include "framework/Types.h"

class IInstallProgress {
public:
    // The bar's range: one step per entry.
    virtual void SetEntryCount(int count) = 0;
    // The position and the label's text reach their controls at once; what they change
    // on screen is drawn by the next DrawInPause or DrawAll, because the run blocks
    // the thread.
    virtual void ShowPosition(int position) = 0;
    virtual void ShowFileLabel(const char* text) = 0;
    // Called in the pause after each file, so that drawing overlaps the pause. A bar
    // that is slow to draw may be left for a later call.
    virtual void DrawInPause() = 0;
    // Draws every change now: before the run shows a message or does its last steps.
    virtual void DrawAll() = 0;

protected:
    ~IInstallProgress() = default;
};

// The whole run: registration, the payload's files, their script lines, the shortcuts
// and the script's flush to the disk; TRUE when all of it is done.
BOOL InstallPayload(IInstallProgress& progress);
