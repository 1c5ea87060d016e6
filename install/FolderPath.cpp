#include "install/FolderPath.h"

#include <cstring>

CString WithTrailingBackslash(const char* folder)
{
    CString path(folder);
    const size_t length = strlen(folder);
    if (length == 0 || folder[length - 1] != '\\') path += '\\';
    return path;
}
