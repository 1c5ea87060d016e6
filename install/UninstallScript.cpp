#include "install/UninstallScript.h"

#include "app/InstallContext.h"
#include "install/InstallNames.h"
#include "install/InstallTexts.h"

namespace {

// Appends one formed line as it stands (nothing is quoted or escaped); a script
// that is not open gets nothing.
BOOL AppendLine(const CString& line)
{
    return !theContext.uninstallScript.IsOpen() || theContext.uninstallScript.WriteString(line);
}

}  // namespace

BOOL WriteRegistryKeyLine(const char* parentPath, const char* keyName)
{
    CString line;
    line.Format("J0,2,%s\\%s,\n", parentPath, keyName);
    return AppendLine(line);
}

BOOL WriteDisplayNameLine(const char* parentPath, const char* keyName)
{
    CString line;
    line.Format("J0,2,%s\\%s\\DisplayName,\n", parentPath, keyName);
    return AppendLine(line);
}

BOOL WriteUninstallStringLine(const char* parentPath, const char* keyName)
{
    CString line;
    line.Format("J0,2,%s\\%s\\UninstallString,\n", parentPath, keyName);
    return AppendLine(line);
}

BOOL WriteFileLine(const char* path)
{
    CString line;
    line.Format("P0,%s,0\n", path);
    return AppendLine(line);
}

BOOL WriteFileLine(const char* folder, const char* name)
{
    CString line;
    line.Format("P0,%s%s,0\n", folder, name);
    return AppendLine(line);
}

BOOL WriteFolderLine(const char* path)
{
    CString line;
    line.Format("U0,%s,0\n", path);
    return AppendLine(line);
}

BOOL WriteFolderLine(const char* parentFolder, const char* name)
{
    CString line;
    line.Format("U0,%s%s,0\n", parentFolder, name);
    return AppendLine(line);
}

BOOL WriteTextLine(const char* text)
{
    CString line;
    line.Format("%s\n", text);
    return AppendLine(line);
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
