#include "install/FolderPath.h"

#include "framework/CodePage.h"

CString WithTrailingBackslash(const char* folder)
{
    CString path(folder);
    if (!EndsWithCharacter(folder, '\\')) path += '\\';
    return path;
}
