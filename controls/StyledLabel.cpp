/*
 * Draws a static control's text itself, in a font, colours and effects picked through setters that
 * return the label so calls can be chained. Setters store their choice in members, in the font
 * description or in the window styles, and OnPaint reads that state at each paint. Font setters
 * edit m_logFont and then remake m_font from it. A blink timer flips a phase between 0 and 1 and
 * repaints, and a click either opens the label's text through the shell or notifies the parent.
 */
#include "controls/StyledLabel.h"

#include <cstring>

#include "controls/LabelTextFormat.h"
#include "framework/ShellFunctions.h"
#include "framework/WidePath.h"
#include "res/resource.h"

// The format chooser works with its own copies of these bits; a copy that differs from the Windows
// value stops the build here instead of drawing labels wrongly.
static_assert(kLabelStyleCenter == SS_CENTER && kLabelStyleRight == SS_RIGHT &&
              kLabelStyleCenterImage == SS_CENTERIMAGE, "static style bits");
static_assert(kLabelDtCenter == DT_CENTER && kLabelDtRight == DT_RIGHT &&
              kLabelDtVCenter == DT_VCENTER && kLabelDtWordBreak == DT_WORDBREAK &&
              kLabelDtSingleLine == DT_SINGLELINE, "DrawText format bits");

// Needs no window, so a label can be set up before it is bound to a control. The description is
// zeroed and filled from the stock GUI font before m_font is made from it.
CStyledLabel::CStyledLabel() : m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    m_defaultBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    std::memset(&m_logFont, 0, sizeof(m_logFont));
    AfxGetLogFont(::GetStockObject(DEFAULT_GUI_FONT), &m_logFont);
    m_font.CreateFontIndirect(&m_logFont);
}

// The brushes and the font delete their handles as members.
CStyledLabel::~CStyledLabel() = default;

CStyledLabel& CStyledLabel::SetBackColor(COLORREF color)
{
    // GetBackgroundColor reads the colour back out of this brush, so no separate colour field has
    // to be kept in step.
    m_backBrush.CreateSolidBrush(color);
    // An opaque label fills its whole client area when it paints, so no erase is asked for.
    InvalidateClient(FALSE);
    return *this;
}

CStyledLabel& CStyledLabel::SetTextColor(COLORREF color)
{
    m_crText = color;
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetLabelText(const CString& text)
{
    SetWindowText(text);
    InvalidateClient(FALSE);
    return *this;
}

CStyledLabel& CStyledLabel::SetBold(BOOL bold)
{
    m_logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    RemakeFont();
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetFaceName(const CString& faceName)
{
    // At most 31 bytes pass: with the terminator they fill the 32 bytes of lfFaceName exactly.
    if (faceName.GetLength() >= LF_FACESIZE) return *this;
    // The added 1 copies the terminator too, so nothing of a longer earlier name is left in use.
    std::memcpy(m_logFont.lfFaceName, static_cast<const char*>(faceName),
                static_cast<size_t>(faceName.GetLength()) + 1);
    RemakeFont();
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetUnderline(BOOL underline)
{
    m_logFont.lfUnderline = static_cast<BYTE>(underline);
    RemakeFont();
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetItalic(BOOL italic)
{
    m_logFont.lfItalic = static_cast<BYTE>(italic);
    RemakeFont();
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetPointSize(int points)
{
    // A throwaway font turns points into the height and width a LOGFONT needs. Only those two
    // fields are taken over, so weight, slant, underline and angle stay. If either call fails, the
    // old size stays.
    CFont pointFont;
    LOGFONTA pointLogFont;
    // The size is passed in tenths of a point: 9 points become 90.
    if (pointFont.CreatePointFont(points * 10, m_logFont.lfFaceName) &&
        pointFont.GetLogFont(&pointLogFont)) {
        m_logFont.lfHeight = pointLogFont.lfHeight;
        m_logFont.lfWidth = pointLogFont.lfWidth;
    }
    RemakeFont();
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetStaticEdge(BOOL on)
{
    // The first argument lists the bits to remove and the second those to add. SWP_DRAWFRAME has
    // the frame worked out and drawn again, without which the new edge would not show.
    if (on)
        ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_DRAWFRAME);
    else
        ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_DRAWFRAME);
    return *this;
}

CStyledLabel& CStyledLabel::SetThinBorder(BOOL on)
{
    if (on)
        ModifyStyle(0, WS_BORDER, SWP_DRAWFRAME);
    else
        ModifyStyle(WS_BORDER, 0, SWP_DRAWFRAME);
    return *this;
}

CStyledLabel& CStyledLabel::SetTransparent(BOOL transparent)
{
    m_bTransparent = transparent;
    // Erases as well, because a transparent label fills no background of its own and the old text
    // would otherwise stay under the new.
    InvalidateClient(TRUE);
    if (m_hWnd) UpdateWindow();
    return *this;
}

CStyledLabel& CStyledLabel::SetBlinkText(BOOL on)
{
    // Stopping first means a second call restarts the blinking from phase 0 with one timer.
    StopBlinkTimer();
    if (on) {
        StartBlinkTimer();
        m_nBlinkKind = kBlinkText;
    } else {
        m_nBlinkKind = kBlinkNone;
    }
    return *this;
}

CStyledLabel& CStyledLabel::SetBlinkBackground(BOOL on)
{
    StopBlinkTimer();
    // Off leaves the blink kind as it is: stopping it while the text blinks keeps
    // the text in the phase it had.
    if (on) {
        StartBlinkTimer();
        m_nBlinkKind = kBlinkBackground;
    }
    return *this;
}

CStyledLabel& CStyledLabel::SetHyperlink(BOOL link, BOOL openTarget)
{
    // Without SS_NOTIFY a static control gets no mouse or cursor messages.
    if (link)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    // Read at the click: TRUE opens the label's text, FALSE sends kLinkClickedCode to the parent.
    m_bOpenTarget = openTarget;
    return *this;
}

CStyledLabel& CStyledLabel::SetHoverCursor(HCURSOR cursor)
{
    // The label keeps only the handle and does not destroy it, so the cursor must outlive its use
    // here. Null goes back to the base class's cursor handling.
    m_hHoverCursor = cursor;
    return *this;
}

CStyledLabel& CStyledLabel::SetEmbossed(BOOL on, int direction)
{
    m_bEmbossed = on;
    m_nEmbossDirection = direction;
    RedrawNow();
    return *this;
}

CStyledLabel& CStyledLabel::SetAngle(int degrees, BOOL rotate)
{
    // A LOGFONT counts angles in tenths of a degree, so 45 degrees are stored as 450.
    m_logFont.lfEscapement = degrees * 10;
    m_logFont.lfOrientation = degrees * 10;
    // The angle alone only changes the font; this flag makes DrawLabelText start the text at the
    // centre instead of laying it out with DrawText.
    m_bRotate = rotate;
    RemakeFont();
    RedrawNow();
    return *this;
}

// Timer and click messages go on to CStatic after the label's own work; painting and colour
// changes end here.
LRESULT CStyledLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_TIMER:
        OnTimer();
        break;
    case WM_SETCURSOR:
        if (m_hHoverCursor) {
            ::SetCursor(m_hHoverCursor);
            // TRUE ends the cursor handling; passing the message on would let the default cursor
            // replace this one.
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        break;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

// Picks the surface, fills the background, sets the text colour for the blink phase, draws the
// text and, for an opaque label, copies the finished picture to the window.
void CStyledLabel::OnPaint()
{
    // Must exist even if little is drawn: beginning the paint clears the update region, and
    // WM_PAINT would otherwise keep coming.
    CPaintDC paintDC(m_hWnd);
    RECT client;
    GetClientRect(&client);
    CString text = GetWindowText();
    int width = client.right - client.left;
    int height = client.bottom - client.top;

    // Opaque labels draw off screen and copy the result in one go, so blinking does not flicker.
    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    CDC surface(paintDC);
    if (!m_bTransparent) {
        memoryDC = ::CreateCompatibleDC(paintDC);
        bitmap = ::CreateCompatibleBitmap(paintDC, width, height);
        previousBitmap = ::SelectObject(memoryDC, bitmap);
        surface.m_hDC = memoryDC;
    }

    // Keeps the text from painting its own background boxes over the fill. The old mode, colour
    // and font are kept for putting back below.
    int previousMode = surface.SetBkMode(TRANSPARENT);
    COLORREF previousColor = surface.SetTextColor(m_crText);
    HGDIOBJ previousFont = surface.SelectObject(m_font);

    if (!m_bTransparent) {
        // Phase 1 of background blinking shows the label in reverse: the background
        // in the text colour and the text in the background colour.
        if (m_nBlinkKind == kBlinkBackground && m_nBlinkPhase == 1 && m_bBlinkTimerRunning) {
            surface.FillSolidRect(client, m_crText);
            surface.SetTextColor(GetBackgroundColor());
        } else {
            surface.FillRect(client, m_backBrush ? m_backBrush : m_defaultBrush);
        }
    }

    // Phase 0 of text blinking hides the text in the custom background colour (black without one).
    if (m_nBlinkKind == kBlinkText && m_nBlinkPhase == 0) {
        LOGBRUSH logBrush = {BS_SOLID, 0, 0};
        if (m_backBrush) ::GetObjectA(m_backBrush, sizeof(logBrush), &logBrush);
        surface.SetTextColor(m_backBrush ? logBrush.lbColor : RGB(0, 0, 0));
    }

    DrawLabelText(surface, client, text);

    // The font has to be out of the device context before it can be deleted by a later RemakeFont,
    // and a transparent label drew straight on the window's context.
    surface.SetBkMode(previousMode);
    surface.SelectObject(previousFont);
    surface.SetTextColor(previousColor);

    if (!m_bTransparent) {
        // The copy comes first, while the bitmap is still selected. The old bitmap then goes back,
        // since a bitmap cannot be deleted while a device context holds it.
        paintDC.BitBlt(0, 0, width, height, memoryDC, 0, 0, SRCCOPY);
        ::SelectObject(memoryDC, previousBitmap);
        ::DeleteDC(memoryDC);
        ::DeleteObject(bitmap);
    }
}

// Draws with the colour, font and background mode OnPaint has already set. Rotated text returns
// early, so it gets neither the alignment styles nor the emboss.
void CStyledLabel::DrawLabelText(CDC& dc, RECT client, const CString& text)
{
    if (m_bRotate) {
        // The baseline starts at the centre; the font's escapement turns the text.
        UINT previousAlign = dc.SetTextAlign(TA_BASELINE);
        // Moves the origin so that 0, 0 is the centre: in a client area of 200 by 40 it lies at
        // 100, 20.
        POINT previousOrigin = dc.SetViewportOrg((client.right - client.left) / 2,
                                                 (client.bottom - client.top) / 2);
        dc.TextOut(0, 0, text, text.GetLength(), CODEPAGE_GB18030);
        dc.SetViewportOrg(previousOrigin.x, previousOrigin.y);
        dc.SetTextAlign(previousAlign);
        return;
    }

    UINT format = ChooseLabelTextFormat(GetStyle(), text);
    if (m_bEmbossed) {
        // The emboss is a second copy in kEmbossColor, one pixel off on both axes. It is drawn
        // first so that the real text lies on top.
        RECT shifted = client;
        int offset = m_nEmbossDirection == 0 ? -1 : 1;
        ::OffsetRect(&shifted, offset, offset);
        COLORREF textColor = dc.SetTextColor(kEmbossColor);
        dc.DrawText(text, &shifted, format, CODEPAGE_GB18030);
        dc.SetTextColor(textColor);
    }
    dc.DrawText(text, &client, format, CODEPAGE_GB18030);
}

// Runs each 500 ms, so a full blink of both phases takes one second.
void CStyledLabel::OnTimer()
{
    // Every timer of this window is the blink timer.
    m_nBlinkPhase = 1 - m_nBlinkPhase;
    Invalidate(TRUE);
    // Paints now instead of waiting until the message queue is empty, which keeps the blink even.
    UpdateWindow();
}

void CStyledLabel::OnLButtonDown()
{
    if (m_bOpenTarget) {
        // The label's visible text is itself the target to open.
        CString target = GetWindowText();
        ShellOpen(CWidePath(target), SW_SHOWNORMAL);
        return;
    }
    // SendMessage returns only after the parent has handled the notice, so the header can live on
    // the stack.
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header.code = kLinkClickedCode;
    ::SendMessageA(GetParent(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CStyledLabel::OnSysColorChange()
{
    // A brush keeps the colour it was made with, so a new system face colour needs a new brush.
    m_defaultBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    RedrawNow();
}

// Changes to m_logFont have no effect on the drawn text until this has run, so font setters call
// it before they redraw.
void CStyledLabel::RemakeFont()
{
    m_font.CreateFontIndirect(&m_logFont);
}

// Before the label is bound to a control there is nothing to draw; a null window
// here would redraw the whole desktop.
void CStyledLabel::RedrawNow()
{
    if (m_hWnd) RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Marks the label for a later paint, unlike RedrawNow, which paints before it returns. The same
// null window rule holds.
void CStyledLabel::InvalidateClient(BOOL erase)
{
    if (m_hWnd) Invalidate(erase);
}

void CStyledLabel::StartBlinkTimer()
{
    // Both blink kinds start in phase 0: blinking text begins hidden, a blinking background begins
    // in its normal colours.
    m_nBlinkPhase = 0;
    // A null window would make a thread timer that KillTimer could never find.
    m_bBlinkTimerRunning = m_hWnd && SetTimer(IDT_LABEL_BLINK, kBlinkPeriodMs) != 0;
}

void CStyledLabel::StopBlinkTimer()
{
    // The flag is set only when SetTimer succeeded, so KillTimer is never asked for a timer that
    // was not started.
    if (!m_bBlinkTimerRunning) return;
    KillTimer(IDT_LABEL_BLINK);
    m_bBlinkTimerRunning = 0;
}

// Gives the colour that fills an opaque label: the custom one if set, otherwise the default face
// colour. The zeroed LOGBRUSH makes it black if the brush cannot be read.
COLORREF CStyledLabel::GetBackgroundColor() const
{
    LOGBRUSH logBrush = {BS_SOLID, 0, 0};
    ::GetObjectA(m_backBrush ? m_backBrush : m_defaultBrush, sizeof(logBrush), &logBrush);
    return logBrush.lbColor;
}
