#include "framework/NameCase.h"

#include <locale.h>
#include <wctype.h>

namespace {

// Whatever locale the process runs in, names are upper-cased by Unicode's letters.
locale_t Utf8Locale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

std::u16string UpperCaseName(std::u16string text)
{
    const locale_t locale = Utf8Locale();
    for (char16_t& unit : text) {
        // As on Windows, the halves of a pair stay as they are.
        if (IsSurrogate(unit)) continue;
        const wint_t upper = locale ? towupper_l(unit, locale) : towupper(unit);
        if (upper <= 0xFFFF && !IsSurrogate(static_cast<char16_t>(upper))) unit = static_cast<char16_t>(upper);
    }
    return text;
}
