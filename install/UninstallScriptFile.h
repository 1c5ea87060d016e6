// Opening the uninstall script in the install folder.
#pragma once

#include "framework/CString.h"

// Creates or empties "uninstall.ini" in the install folder (ending in a backslash)
// and opens theContext.uninstallScript on it, write only, as text. A script left
// read-only, hidden or system by an earlier installation is replaced. FALSE when
// the file cannot be opened; the script then stays not open.
BOOL OpenUninstallScript(const CString& installFolder);
