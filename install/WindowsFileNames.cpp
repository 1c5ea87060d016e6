#include "install/WindowsFileNames.h"

namespace {

// Windows matches device names in ASCII letters only.
char16_t AsciiUpper(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}

bool IsPortNumber(char16_t ch)
{
    return (ch >= u'1' && ch <= u'9') || ch == u'\u00B9' || ch == u'\u00B2' || ch == u'\u00B3';
}

}  // namespace

bool IsReservedDeviceName(const std::u16string& component)
{
    // The device is named by what stands before the first dot, blanks at its end aside.
    std::u16string base(component, 0, component.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.pop_back();
    for (char16_t& ch : base) ch = AsciiUpper(ch);
    for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
        if (base == device) return true;
    return base.size() == 4 && (base.compare(0, 3, u"COM") == 0 || base.compare(0, 3, u"LPT") == 0) &&
           IsPortNumber(base[3]);
}

bool IsHoldableComponent(const std::u16string& component)
{
    if (component.empty() || component.back() == u'.' || component.back() == u' ') return false;
    for (char16_t ch : component)
        if (ch < 0x20 || std::char_traits<char16_t>::find(u"<>:\"/\\|?*", 9, ch)) return false;
    return !IsReservedDeviceName(component);
}
