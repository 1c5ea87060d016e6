// The pass over the payload's names before anything of it is written, and what the
// destination page must know of them before a folder is created.
#pragma once

#include "archive/PayloadArchive.h"
#include "framework/CString.h"

enum PayloadNamesCheck {
    NAMES_INSTALLABLE,
    NAMES_UNREADABLE,  // the reader could not give a name; its error text is ready
    NAMES_REFUSED,     // a name that cannot be written below the folder as it stands
};

// Every file entry's name must stay inside the folder (ending in a backslash), be a
// name Windows can hold, give a path shorter than MAX_PATH, and differ from every
// other by more than letter case. Folder entries are not looked at.
PayloadNamesCheck CheckPayloadNames(CPayloadArchive& archive, int count, const CString& installFolder);

// Whether an installation into the folder (ending in a backslash) can be completed:
// its longest path (the payload's longest file name, or the script's) shorter than
// MAX_PATH, and the uninstall entry's command within what a registry value takes.
BOOL InstallationFitsFolder(const CString& installFolder);
