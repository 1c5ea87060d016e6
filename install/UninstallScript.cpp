#include "install/UninstallScript.h"

#include "app/InstallContext.h"
#include "install/InstallNames.h"
#include "install/InstallTexts.h"
#include "install/ScriptLines.h"

namespace {

// Appends one formed line as it stands (nothing is quoted or escaped); a script
// that is not open gets nothing.
BOOL AppendLine(const CString& line)
{
    return !theContext.uninstallScript.IsOpen() || theContext.uninstallScript.WriteString(line);
}

CString JoinRegistryPath(const char* parentPath, const char* keyName, const char* valueName = nullptr)
{
    CString path;
    if (valueName)
        path.Format("%s\\%s\\%s", parentPath, keyName, valueName);
    else
        path.Format("%s\\%s", parentPath, keyName);
    return path;
}

}  // namespace

BOOL WriteRegistryKeyLine(const char* parentPath, const char* keyName)
{
    return AppendLine(FormatRegistryLine(JoinRegistryPath(parentPath, keyName)));
}

BOOL WriteDisplayNameLine(const char* parentPath, const char* keyName)
{
    return AppendLine(FormatRegistryLine(JoinRegistryPath(parentPath, keyName, kDisplayNameValue)));
}

BOOL WriteUninstallStringLine(const char* parentPath, const char* keyName)
{
    return AppendLine(FormatRegistryLine(JoinRegistryPath(parentPath, keyName, kUninstallStringValue)));
}

BOOL WriteFileLine(const char* path)
{
    return AppendLine(FormatFileLine(path));
}

BOOL WriteFileLine(const char* folder, const char* name)
{
    CString path;
    path.Format("%s%s", folder, name);
    return AppendLine(FormatFileLine(path));
}

BOOL WriteFolderLine(const char* path)
{
    return AppendLine(FormatFolderLine(path));
}

BOOL WriteFolderLine(const char* parentFolder, const char* name)
{
    CString path;
    path.Format("%s%s", parentFolder, name);
    return AppendLine(FormatFolderLine(path));
}

BOOL WriteTextLine(const char* text)
{
    return AppendLine(FormatTextLine(text));
}

BOOL WriteUninstallerTexts()
{
    // ProductDisplayName has at most 123 bytes (checked where it is defined), so the
    // A10 text fits its 128-byte slot like the fixed ones.
    CString productText;
    productText.Format("A10,%s", theContext.productDisplayName);
    BOOL written = WriteTextLine(productText);
    for (const char* text : kFixedUninstallerTexts) written = WriteTextLine(text) && written;
    return written;
}

BOOL FlushUninstallScript()
{
    return !theContext.uninstallScript.IsOpen() || theContext.uninstallScript.Flush();
}

CString UninstallScriptPath(const char* installFolder)
{
    CString path;
    path.Format("%s%s", installFolder, kUninstallScriptName);
    return path;
}
