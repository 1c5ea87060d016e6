// Compiled with -fexec-charset=GBK: the shortcut names and the A80 text are code page 936 bytes.
#include "install/InstallTexts.h"

#include "install/InstallNames.h"

// A text longer than 127 bytes does not compile: it would not fit its slot.
const char kFixedUninstallerTexts[FIXED_UNINSTALLER_TEXT_COUNT][UNINSTALLER_TEXT_SLOT_SIZE] = {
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
    "A53,The files created befor(or after) install, and future other application procedure or you will possibly need them",
    "A54,Removing registry keys...",
    "A55,Deleting records in INI files...",
    "A58,Waiting...",
    "A80,Are you sure you want terminate the uninstall？",
    "A81,Checking the installed program...",
};

const ShortcutRecord kShortcutTable[SHORTCUT_COUNT] = {
    {kMainProgramName, "优化软件.lnk"},
    {kUninstallerName, "卸载.lnk"},
};
