// Writers of the uninstall script's lines: each formats one line and appends it to
// theContext.uninstallScript, and does nothing while the script is not open. Each
// returns FALSE only when the script is open and the line could not be written.
#pragma once

#include "framework/CString.h"

// Registry lines (J0): the key parentPath\keyName, or one of the uninstall entry's
// two values below that key.
BOOL WriteRegistryKeyLine(const char* parentPath, const char* keyName);
BOOL WriteDisplayNameLine(const char* parentPath, const char* keyName);
BOOL WriteUninstallStringLine(const char* parentPath, const char* keyName);

// File lines (P0): a full path, or a folder ending in a backslash and a name in it.
BOOL WriteFileLine(const char* path);
BOOL WriteFileLine(const char* folder, const char* name);

// Folder lines (U0): a full path without a trailing backslash, or a parent folder
// ending in a backslash and the folder's name.
BOOL WriteFolderLine(const char* path);
BOOL WriteFolderLine(const char* parentFolder, const char* name);

// A text line of the uninstaller's block, written as it stands.
BOOL WriteTextLine(const char* text);

// The 20 text lines of the uninstaller's block: A10 with ProductDisplayName, then the fixed ones.
BOOL WriteUninstallerTexts();

// Makes the system write the open script to the disk; FALSE when any of its lines
// could not be written. TRUE when the script is not open.
BOOL FlushUninstallScript();

// Where the script lies: the install folder (ending in a backslash) and "uninstall.ini".
CString UninstallScriptPath(const char* installFolder);
