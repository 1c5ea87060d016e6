#include "install/UninstallScriptFile.h"

#include <windows.h>

#include "app/InstallContext.h"
#include "framework/WidePath.h"
#include "install/UninstallScript.h"

BOOL OpenUninstallScript(const CString& installFolder)
{
    const CString path = UninstallScriptPath(installFolder);
    // Fails when there is no earlier script; that is fine.
    ::SetFileAttributesW(CWidePath(path), FILE_ATTRIBUTE_NORMAL);
    return theContext.uninstallScript.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
}
