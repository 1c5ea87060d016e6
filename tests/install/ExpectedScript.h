// What the tests expect of the uninstall script: its bytes and the uninstaller's text block.
#pragma once

#include <string>
#include <vector>

#include "app/InstallContext.h"

// Lines of a script file as the uninstaller reads them: each ends in CR LF, no BOM.
inline std::string ScriptBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The 20 texts of the uninstaller's dialogs, A80 ending in the code page 936 question mark.
inline std::vector<std::string> ExpectedUninstallerTexts()
{
    return {
        std::string("A10,") + kProductDisplayName,
        "A13,OK",
        "A36,Can't copy file %s to %s",
        "A42,Removing files ...",
        "A43,Are you sure you want uninstall %s?",
        "A44,Remove",
        "A45,Remove all",
        "A46,Close",
        "A47,%s will be removed after restart",
        "A48,Uninstall",
        "A49,Can't process %s",
        "A50,Uninstall succeed!",
        "A51,Future other application procedure or you will possibly need %s.Do you still delete them?",
        "A52,Can't remove %s,retry?",
        "A53,The files created befor(or after) install, and future other application procedure or you will "
        "possibly need them",
        "A54,Removing registry keys...",
        "A55,Deleting records in INI files...",
        "A58,Waiting...",
        "A80,Are you sure you want terminate the uninstall\xA3\xBF",
        "A81,Checking the installed program...",
    };
}

// The shortcut file names, code page 936.
inline const char kMainProgramLink[] = "\xD3\xC5\xBB\xAF\xC8\xED\xBC\xFE.lnk";
inline const char kUninstallerLink[] = "\xD0\xB6\xD4\xD8.lnk";
