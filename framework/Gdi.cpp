#include "framework/Gdi.h"

#include <cstring>

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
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
