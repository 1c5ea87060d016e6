// Where the uninstaller's questions and its last word appear: just below its progress
// window, so that the progress stays in view beside them.
#pragma once

#include <windows.h>

// Moves window below owner, centred on it, when the work area has room there.
void PlaceBelowOwner(HWND window, HWND owner);
