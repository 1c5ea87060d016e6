#include "install/EntryName.h"

#include "framework/CodePage.h"

namespace {

char16_t AsciiUpper(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}

bool IsReservedDeviceName(const std::u16string& component)
{
    // The device is named by what stands before the first dot, blanks at its end aside.
    std::u16string base = component.substr(0, component.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.pop_back();
    for (char16_t& ch : base) ch = AsciiUpper(ch);
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, u"COM") == 0 || base.compare(0, 3, u"LPT") == 0) &&
           base[3] >= u'1' && base[3] <= u'9';
}

bool IsHoldableComponent(const std::u16string& component)
{
    if (component.empty() || component.back() == u'.' || component.back() == u' ') return false;
    for (char16_t ch : component)
        if (ch < 0x20 || std::u16string(u"<>:\"|?*").find(ch) != std::u16string::npos) return false;
    return !IsReservedDeviceName(component);
}

}  // namespace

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
