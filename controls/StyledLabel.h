// CStyledLabel: a static control that draws its own text in its own font, colours and effects.
#pragma once

#include <windows.h>

#include "framework/Controls.h"
#include "framework/Gdi.h"

class CStyledLabel : public CStatic {
public:
    // WM_NOTIFY code sent to the parent on a click of a link label without open target.
    enum : UINT { kLinkClickedCode = 0x8200 };
    enum : UINT { kBlinkPeriodMs = 500 };
    static constexpr COLORREF kEmbossColor = RGB(108, 28, 28);
    enum BlinkKind { kBlinkNone = 0, kBlinkText = 1, kBlinkBackground = 2 };

    CStyledLabel();
    ~CStyledLabel() override;

    virtual CStyledLabel& SetBackColor(COLORREF color);
    virtual CStyledLabel& SetTextColor(COLORREF color);
    virtual CStyledLabel& SetLabelText(const CString& text);
    virtual CStyledLabel& SetBold(BOOL bold);
    // A name of LF_FACESIZE (32) or more bytes names no font and is refused:
    // the label keeps its face.
    virtual CStyledLabel& SetFaceName(const CString& faceName);
    virtual CStyledLabel& SetUnderline(BOOL underline);
    virtual CStyledLabel& SetItalic(BOOL italic);
    virtual CStyledLabel& SetPointSize(int points);
    virtual CStyledLabel& SetStaticEdge(BOOL on);
    virtual CStyledLabel& SetThinBorder(BOOL on);
    virtual CStyledLabel& SetTransparent(BOOL transparent);
    virtual CStyledLabel& SetBlinkText(BOOL on);
    virtual CStyledLabel& SetBlinkBackground(BOOL on);
    virtual CStyledLabel& SetHyperlink(BOOL link, BOOL openTarget);
    virtual CStyledLabel& SetHoverCursor(HCURSOR cursor);
    virtual CStyledLabel& SetEmbossed(BOOL on, int direction);
    virtual CStyledLabel& SetAngle(int degrees, BOOL rotate);

    // The font description the label's font is made from.
    const LOGFONTA& GetLogFont() const { return m_logFont; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void OnTimer();
    void OnLButtonDown();
    void OnSysColorChange();

    void RemakeFont();
    void RedrawNow();
    void InvalidateClient(BOOL erase);
    void StartBlinkTimer();
    void StopBlinkTimer();
    COLORREF GetBackgroundColor() const;
    void DrawLabelText(CDC& dc, RECT client, const CString& text);

    COLORREF m_crText;
    CBrush m_defaultBrush;
    CBrush m_backBrush;
    LOGFONTA m_logFont;
    CFont m_font;
    int m_nBlinkPhase = 0;
    int m_bBlinkTimerRunning = 0;
    BOOL m_bTransparent = FALSE;
    int m_nBlinkKind = kBlinkNone;
    HCURSOR m_hHoverCursor = nullptr;
    int m_nEmbossDirection = 0;  // 0 up and to the left, otherwise down and to the right
    BOOL m_bEmbossed = FALSE;
    BOOL m_bOpenTarget = FALSE;
    BOOL m_bRotate = FALSE;
};
