// CWizardPage: the base of the wizard's pages: the frame's hooks, white page
// colours, and the header band shared by the pages after the licence.
#pragma once

#include "controls/StyledLabel.h"
#include "framework/CDialog.h"
#include "framework/Gdi.h"

class CWizardSheet;

// Page targets answered by GetBackPage and GetNextPage.
const int PAGE_STAY = -1;
const int PAGE_NEIGHBOUR = 0;  // the previous or following page in list order
// Any other value is the page id to go to.

// The heading colour of the pages that show the header band.
const COLORREF HEADER_TITLE_COLOR = RGB(0, 0, 128);

// A page heading: transparent over the page, 12-point bold, in the colour given.
void StyleHeading(CStyledLabel& heading, COLORREF color);

class CWizardPage : public CDialog {
public:
    explicit CWizardPage(UINT templateId, CWnd* parent = nullptr);

    // Hooks the frame calls; the defaults let every move go ahead.
    virtual BOOL OnPageCreated() { return TRUE; }
    virtual void OnPageDestroying() {}
    virtual BOOL CanLeavePage() { return TRUE; }
    virtual void OnPageShown() {}
    virtual BOOL QueryCancel() { return TRUE; }
    virtual int GetBackPage() { return PAGE_NEIGHBOUR; }
    virtual int GetNextPage() { return PAGE_NEIGHBOUR; }
    virtual BOOL QueryFinish() { return TRUE; }
    // The control that takes the focus when the page appears; null leaves it to
    // the frame's default button. The default is the page's first tab stop.
    virtual HWND GetFocusControl();

    BOOL OnInitDialog() override;
    // Enter and Escape inside a page never close it.
    void OnOK() override {}
    void OnCancel() override {}

    // The frame's bookkeeping, kept in the page.
    CBrush m_backBrush;
    CWizardSheet* m_pSheet = nullptr;
    BOOL m_bWindowCreated = FALSE;
    BOOL m_bShown = FALSE;
    UINT m_nPageId;

protected:
    HBRUSH OnCtlColor(HDC hdc, HWND control, UINT kind) override;
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Moves the band's header text so that its first line stands on the title's
    // baseline, whatever the sizes of their fonts at the display's resolution.
    void AlignHeaderText(CStyledLabel& title, CStyledLabel& text);
    // The whole WM_PAINT handling of the pages that show the header band.
    void PaintHeaderBand();
};
