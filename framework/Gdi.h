// Device contexts, fonts and brushes. CDC borrows a handle; CPaintDC, CFont and
// CBrush own theirs and are move-only.
#pragma once

#include <windows.h>

#include "framework/CodePage.h"

// A font's description with its face name as GB18030, read with the wide function.
BOOL AfxGetLogFont(HGDIOBJ font, LOGFONTA* logFont);

class CDC {
public:
    explicit CDC(HDC hdc = nullptr) : m_hDC(hdc) {}
    HDC m_hDC;
    operator HDC() const { return m_hDC; }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    void FillSolidRect(const RECT& rect, COLORREF color);
    void FillRect(const RECT& rect, HBRUSH brush) { ::FillRect(m_hDC, &rect, brush); }
    // Texts are drawn in UTF-16, read in their code page.
    int DrawText(const char* text, RECT* rect, UINT format, UINT codePage = AfxGetTextCodePage());
    BOOL TextOut(int x, int y, const char* text, int length, UINT codePage = AfxGetTextCodePage());
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    POINT SetViewportOrg(int x, int y);
    BOOL BitBlt(int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, width, height, source, sx, sy, rop);
    }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND hwnd) : m_hWnd(hwnd) { m_hDC = ::BeginPaint(hwnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// An owned GDI object handle of type T, deleted on destruction.
template <typename T>
class CGdiObjectT {
public:
    CGdiObjectT() = default;
    ~CGdiObjectT() { DeleteObject(); }
    CGdiObjectT(const CGdiObjectT&) = delete;
    CGdiObjectT& operator=(const CGdiObjectT&) = delete;
    CGdiObjectT(CGdiObjectT&& other) noexcept : m_handle(other.Detach()) {}
    CGdiObjectT& operator=(CGdiObjectT&& other) noexcept
    {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    operator T() const { return m_handle; }
    T GetSafeHandle() const { return m_handle; }
    void Attach(T handle) { DeleteObject(); m_handle = handle; }
    T Detach() { T handle = m_handle; m_handle = nullptr; return handle; }
    BOOL DeleteObject()
    {
        if (!m_handle) return FALSE;
        BOOL ok = ::DeleteObject(m_handle);
        m_handle = nullptr;
        return ok;
    }

protected:
    T m_handle = nullptr;
};

class CBrush : public CGdiObjectT<HBRUSH> {
public:
    BOOL CreateSolidBrush(COLORREF color)
    {
        Attach(::CreateSolidBrush(color));
        return m_handle != nullptr;
    }
};

class CFont : public CGdiObjectT<HFONT> {
public:
    // The face name of a LOGFONTA is held as GB18030 and reaches the system in UTF-16.
    BOOL CreateFontIndirect(const LOGFONTA* font);
    // A font of pointSize tenths of a point; without a device context, for the screen.
    BOOL CreatePointFont(int pointSize, const char* faceName, HDC hdc = nullptr);
    BOOL GetLogFont(LOGFONTA* font) const { return AfxGetLogFont(m_handle, font); }
};
