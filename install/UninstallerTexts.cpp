#include "install/UninstallerTexts.h"

#include "app/InstallContext.h"
#include "install/InstallTexts.h"

namespace {

// A text keeps at most the bytes of its slot, and never half of a double-byte character.
CString FitSlot(const CString& text)
{
    const int limit = UNINSTALLER_TEXT_SLOT_SIZE - 1;
    if (text.GetLength() <= limit) return text;
    int end = 0;
    for (int i = 0; i < limit;) {
        const int step = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
        if (i + step > limit) break;
        i += step;
        end = i;
    }
    return text.Left(end);
}

}  // namespace

CUninstallerTexts::CUninstallerTexts()
{
    CString product;
    product.Format("A%02d,%s", TEXT_PRODUCT, kProductDisplayName);
    Take(ParseScriptLine(product));
    for (const char* text : kFixedUninstallerTexts) Take(ParseScriptLine(text));
}

void CUninstallerTexts::Take(const ScriptLine& line)
{
    if (line.kind == SCRIPT_LINE_TEXT) m_texts[line.textNumber] = FitSlot(line.text);
}

CString CUninstallerTexts::Get(int number) const
{
    auto found = m_texts.find(number);
    return found == m_texts.end() ? CString() : found->second;
}

CString CUninstallerTexts::Fill(int number, const char* first, const char* second) const
{
    return FillPlaceholders(Get(number), first, second);
}

CString FillPlaceholders(const CString& text, const char* first, const char* second)
{
    const char* values[] = {first, second};
    int used = 0;
    CString filled;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '%' && i + 1 < text.GetLength() && text[i + 1] == 's') {
            const char* value = used < 2 ? values[used] : nullptr;
            ++used;
            if (value) filled += value;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}
