#include "uninstall/UninstallRunLock.h"

#include "app/LanguageTable.h"
#include "framework/CWnd.h"
#include "install/UninstallerTexts.h"

BOOL TakeRunLockOrTell(BOOL silent)
{
    if (TakeRunLock()) return TRUE;
    if (silent) return FALSE;
    // The uninstaller's own texts are code page 936, as the setup's; only that table is linked.
    CWnd desktop;
    desktop.MessageBox(kSimplifiedChineseTable.slots[SLOT_ANOTHER_RUN], CUninstallerTexts().Get(TEXT_CAPTION),
                       MB_OK | MB_ICONWARNING);
    return FALSE;
}
