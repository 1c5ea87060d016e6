#include "wizard/WizardPage.h"

#include "app/InstallContext.h"
#include "framework/CWinApp.h"
#include "res/resource.h"
#include "wizard/HeaderBand.h"
#include "wizard/WizardSheet.h"

static const COLORREF kPageBackground = RGB(255, 255, 255);
static const COLORREF kControlText = RGB(0, 0, 0);

void StyleHeading(CStyledLabel& heading, COLORREF color)
{
    heading.SetTransparent(TRUE).SetPointSize(12).SetTextColor(color).SetBold(TRUE);
}

CWizardPage::CWizardPage(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_nPageId(templateId)
{
}

BOOL CWizardPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_backBrush.CreateSolidBrush(kPageBackground);
    return TRUE;
}

HWND CWizardPage::GetFocusControl()
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if ((::GetWindowLongA(child, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
            return child;
    return nullptr;
}

// Tab and Shift+Tab in a page move through the whole frame, in the frame's order.
BOOL CWizardPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NEXTDLGCTL && !LOWORD(lParam) && m_pSheet) {
        result = m_pSheet->SendMessage(WM_NEXTDLGCTL, wParam, lParam);
        return TRUE;
    }
    return CDialog::OnMessage(message, wParam, lParam, result);
}

HBRUSH CWizardPage::OnCtlColor(HDC hdc, HWND, UINT kind)
{
    switch (kind) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_BTN:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC:
        ::SetTextColor(hdc, kControlText);
        ::SetBkColor(hdc, kPageBackground);
        break;
    }
    return m_backBrush;
}

static int AscentOf(HDC dc, const LOGFONTA& logFont)
{
    CFont font;
    font.CreateFontIndirect(&logFont);
    HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, previous);
    return metrics.tmAscent;
}

// The labels draw their first line from the top of their rectangles.
void CWizardPage::AlignHeaderText(CStyledLabel& title, CStyledLabel& text)
{
    RECT titleRect, textRect;
    ::GetWindowRect(title, &titleRect);
    ::GetWindowRect(text, &textRect);
    ScreenToClient(&titleRect);
    ScreenToClient(&textRect);
    HDC dc = ::GetDC(m_hWnd);
    int shift = (titleRect.top + AscentOf(dc, title.GetLogFont())) - (textRect.top + AscentOf(dc, text.GetLogFont()));
    ::ReleaseDC(m_hWnd, dc);
    ::SetWindowPos(text, nullptr, textRect.left, textRect.top + shift, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWizardPage::PaintHeaderBand()
{
    CPaintDC dc(m_hWnd);
    if (HWND band = GetDlgItem(IDC_HEADER_BAND)) {
        RECT rect;
        ::GetWindowRect(band, &rect);
        ScreenToClient(&rect);
        HeaderBandColor color;
        for (int i = 0; GetHeaderBandColor(rect.right - rect.left, i, &color); ++i) {
            RECT column = {rect.left + i, rect.top, rect.left + i + 1, rect.bottom};
            dc.FillSolidRect(column, RGB(color.red, color.green, color.blue));
        }
    }
    HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(theContext.headerIconId));
    RECT place = {0, 0, 0, 0};
    if (HWND marker = GetDlgItem(IDC_HEADER_ICON)) {
        ::GetWindowRect(marker, &place);
        ScreenToClient(&place);
    }
    HeaderIconPosition at = GetHeaderIconPosition(place.left, place.top, place.right, place.bottom);
    dc.DrawIcon(at.x, at.y, icon);
}
