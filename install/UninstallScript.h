// Writers of the uninstall script's lines: each formats one line and appends it to
// theContext.uninstallScript, and does nothing while the script is not open.
#pragma once

#include "framework/CString.h"

// Registry lines (J0): the key parentPath\keyName, or one of the uninstall entry's
// two values below that key.
void WriteRegistryKeyLine(const char* parentPath, const char* keyName);
void WriteDisplayNameLine(const char* parentPath, const char* keyName);
void WriteUninstallStringLine(const char* parentPath, const char* keyName);

// File lines (P0): a full path, or a folder ending in a backslash and a name in it.
void WriteFileLine(const char* path);
void WriteFileLine(const char* folder, const char* name);

// Folder lines (U0): a full path without a trailing backslash, or a parent folder
// ending in a backslash and the folder's name.
void WriteFolderLine(const char* path);
void WriteFolderLine(const char* parentFolder, const char* name);

// A text line of the uninstaller's block, written as it stands.
void WriteTextLine(const char* text);

// The 20 text lines of the uninstaller's block: A10 with ProductDisplayName, then the fixed ones.
void WriteUninstallerTexts();

// Where the script lies: the install folder (ending in a backslash) and "uninstall.ini".
CString UninstallScriptPath(const char* installFolder);
