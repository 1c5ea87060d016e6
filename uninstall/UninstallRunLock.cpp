#include "uninstall/UninstallRunLock.h"

#include "app/InstallContext.h"
#include "app/LanguageTable.h"
#include "app/SelectLanguage.h"
#include "framework/CWnd.h"
#include "install/UninstallerTexts.h"

BOOL TakeRunLockOrTell()
{
    if (TakeRunLock()) return TRUE;
    // The uninstaller's own texts are code page 936, as the setup's.
    SelectLanguage(CODE_PAGE_SIMPLIFIED_CHINESE);
    CWnd desktop;
    desktop.MessageBox(theContext.slots[SLOT_ANOTHER_RUN], CUninstallerTexts().Get(TEXT_CAPTION),
                       MB_OK | MB_ICONWARNING);
    return FALSE;
}
