// Joining folder paths of the shell, which may or may not end in a backslash.
#pragma once

#include "framework/CString.h"

// The folder with exactly one backslash added when it does not already end in one.
CString WithTrailingBackslash(const char* folder);
