// Which payload entry names may be written below the install folder.
#pragma once

#include "framework/Types.h"

// TRUE for a relative name that stays inside the folder: not empty, no leading
// slash or backslash, no drive letter or other colon, no ".." component.
BOOL IsEntryNameInsideFolder(const char* name);
