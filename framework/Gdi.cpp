#include "framework/Gdi.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "framework/WideText.h"

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

int CDC::DrawText(const char* text, RECT* rect, UINT format, UINT codePage)
{
    const CWideText wide(text, codePage);
    return ::DrawTextW(m_hDC, wide, static_cast<int>(wide.Str().size()), rect, format);
}

BOOL CDC::TextOut(int x, int y, const char* text, int length, UINT codePage)
{
    std::u16string wide = ToUtf16(text, length > 0 ? static_cast<size_t>(length) : 0, codePage);
    return ::TextOutW(m_hDC, x, y, reinterpret_cast<LPCWSTR>(wide.c_str()), static_cast<int>(wide.size()));
}

// LOGFONTA and LOGFONTW share every field before the face name.
static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LOGFONTW, lfFaceName), "LOGFONT layouts");

BOOL CFont::CreateFontIndirect(const LOGFONTA* font)
{
    LOGFONTW wide;
    memcpy(&wide, font, offsetof(LOGFONTW, lfFaceName));
    const std::u16string face = ToUtf16(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE), CODEPAGE_GB18030);
    const size_t length = face.size() < LF_FACESIZE ? face.size() : LF_FACESIZE - 1;
    memcpy(wide.lfFaceName, face.data(), length * sizeof(wchar_t));
    wide.lfFaceName[length] = L'\0';
    Attach(::CreateFontIndirectW(&wide));
    return m_handle != nullptr;
}

BOOL AfxGetLogFont(HGDIOBJ font, LOGFONTA* logFont)
{
    LOGFONTW wide;
    if (::GetObjectW(font, sizeof(wide), &wide) != sizeof(wide)) return FALSE;
    memcpy(logFont, &wide, offsetof(LOGFONTA, lfFaceName));
    const std::string face = FromUtf16(reinterpret_cast<const char16_t*>(wide.lfFaceName),
                                       wcsnlen(wide.lfFaceName, LF_FACESIZE), CODEPAGE_GB18030);
    memset(logFont->lfFaceName, 0, LF_FACESIZE);
    // A face name too long for the 8-bit field is left out rather than cut inside a character.
    if (face.size() < LF_FACESIZE) memcpy(logFont->lfFaceName, face.data(), face.size());
    return TRUE;
}

POINT CDC::SetViewportOrg(int x, int y)
{
    POINT previous = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, HDC hdc)
{
    LOGFONTA font;
    memset(&font, 0, sizeof(font));
    font.lfCharSet = DEFAULT_CHARSET;
    if (faceName) strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);

    HDC screen = hdc ? hdc : ::GetDC(nullptr);
    // Height in logical units of pointSize tenths of a point.
    POINT size = {0, ::MulDiv(::GetDeviceCaps(screen, LOGPIXELSY), pointSize, 720)};
    ::DPtoLP(screen, &size, 1);
    POINT origin = {0, 0};
    ::DPtoLP(screen, &origin, 1);
    font.lfHeight = -abs(size.y - origin.y);
    if (!hdc) ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&font);
}
