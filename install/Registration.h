// Registration of the installed product: the "Language" value, the entry in the
// system's list of installed programs, and the Start-menu and desktop shortcuts.
#pragma once

#include <windows.h>

#include "framework/CString.h"

// Stores the code page as the "Language" value below HKEY_LOCAL_MACHINE; TRUE whatever happens.
BOOL WriteLanguageValue(UINT codePage);

// Writes "DisplayName" and the quoted uninstaller path "UninstallString" into the
// product's Uninstall key; FALSE only when that key cannot be created or opened.
BOOL RegisterUninstallEntry();
// Whether the uninstall command of an installation into the folder (ending in a
// backslash) fits a registry value, so that the entry can uninstall.
BOOL UninstallEntryFits(const char* installFolder);

// Looks a shell folder (CSIDL_PROGRAMS, CSIDL_DESKTOPDIRECTORY) up, as the program's
// 8-bit path; FALSE when it cannot be had.
typedef BOOL (*SpecialFolderLookup)(int csidl, CString* path);

// The program group with its two shortcuts, the desktop shortcut, their script lines
// after each attempt, then the uninstaller texts. FALSE when a folder cannot be had.
BOOL CreateShortcuts();
// The same with the folders taken from lookup instead of the shell.
BOOL CreateShortcutsWith(SpecialFolderLookup lookup);

// Saves a shortcut file at shortcutPath that opens target. FALSE when the shell link
// object or its file interface cannot be had, or the shortcut's path does not fit
// MAX_PATH wide characters; a failed save is not reported. COM must be initialised on the calling thread.
BOOL CreateShellLink(const char* target, const char* shortcutPath);
