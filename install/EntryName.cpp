#include "install/EntryName.h"

#include "framework/CodePage.h"
#include "install/WindowsFileNames.h"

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

BOOL CanWindowsHoldName(const char* name)
{
    // As characters: no second byte of a double-byte character counts as a separator.
    const std::u16string characters = ToUtf16(name, CODEPAGE_GB18030);
    size_t start = 0;
    for (size_t at = 0;; ++at) {
        if (at == characters.size() || characters[at] == u'/' || characters[at] == u'\\') {
            if (!IsHoldableComponent(characters.substr(start, at - start))) return FALSE;
            if (at == characters.size()) return TRUE;
            start = at + 1;
        }
    }
}
