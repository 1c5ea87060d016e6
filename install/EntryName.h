// Which payload entry names may be written below the install folder.
#pragma once

#include "framework/CString.h"
#include "framework/Types.h"

// An entry's name as the program holds names (GB18030): read as UTF-8 when its
// entry says so (ZIP flag bit 11), else as code page 936.
CString EntryNameAsText(const char* name, BOOL isUtf8);

// For names as the program holds them, looked at by characters, so that a trail
// byte 0x5C is no separator:
// TRUE for a relative name that stays inside the folder: not empty, no leading
// slash or backslash, no drive letter or other colon, no ".." component.
BOOL IsEntryNameInsideFolder(const char* name);
// TRUE for a name that ends in a slash or backslash: a folder, not a file.
BOOL IsFolderEntryName(const char* name);
// TRUE when Windows can hold every component of the name as it stands
// (IsHoldableComponent), either slash separating them.
BOOL CanWindowsHoldName(const char* name);
