// InstallContext: the one process-wide record of the installation's shared state.
#pragma once

#include "app/Slots.h"
#include "framework/CStdioFile.h"
#include "framework/CString.h"

const int PRODUCT_NAME_SIZE = 260;

struct InstallContext {
    InstallContext();

    int codePage = 0;
    const char* slots[SLOT_COUNT] = {};
    unsigned licenceResourceId = 0;
    CString messageCaption;          // "Install" in every language
    CString installFolder;           // empty, or ends in exactly one backslash
    CString proposedFolder;          // /D='s folder for the destination page; empty: the default
    CStdioFile uninstallScript;      // closed and flushed when the process ends
    char productDisplayName[PRODUCT_NAME_SIZE] = {};  // code page 936
    unsigned headerIconId = 130;
};

extern InstallContext theContext;

// The product's display name in code page 936; at most 123 bytes, so that the
// uninstaller's "A10," text fits its 128-byte slot.
extern const char kProductDisplayName[];
