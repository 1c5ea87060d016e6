#include "install/EntryName.h"

#include "framework/CodePage.h"

CString EntryNameAsText(const char* name, BOOL isUtf8)
{
    const std::string held = FromUtf16(ToUtf16(name, isUtf8 ? CODEPAGE_UTF8 : CODEPAGE_GBK), CODEPAGE_GB18030);
    return CString(held.data(), static_cast<int>(held.size()));
}

BOOL IsEntryNameInsideFolder(const char* name)
{
    if (!name || !*name || name[0] == '/' || name[0] == '\\' || FindOnCharacter(name, ":") >= 0) return FALSE;
    // Components are separated by either slash.
    const char* component = name;
    for (const char* p = name;; p += Gb18030CharLength(p)) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - component == 2 && component[0] == '.' && component[1] == '.') return FALSE;
            if (*p == '\0') return TRUE;
            component = p + 1;
        }
    }
}

BOOL IsFolderEntryName(const char* name)
{
    return EndsWithCharacter(name, '/') || EndsWithCharacter(name, '\\');
}
