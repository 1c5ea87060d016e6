/*
 * Ties a CDialog object to a dialog window and turns its messages into virtual calls. DoModal and
 * Create pass the object as the creation parameter; DialogProc stores it in the window at
 * WM_INITDIALOG, looks it up for later messages and hands them to OnMessage. OnInitDialog then
 * runs the first data exchange, which is where controls get bound.
 */
#include "framework/CDialog.h"

#include "framework/CWinApp.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // The exchange runs again at each UpdateData, in both directions, so a control that already
    // has a window is left alone.
    if (!control.m_hWnd) control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    return ::DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nTemplateId), owner,
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_pParentWnd = parent;
    HWND hwnd = ::CreateDialogParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(templateId),
                                     parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    // WM_INITDIALOG has run by the time a handle comes back, so m_hWnd is already set.
    return hwnd != nullptr;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx = {this, saveAndValidate};
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // An override that uses controls bound in DoDataExchange has to call this base method first.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // The exchange comes before the dialog closes, while its controls still exist.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(int id, int)
{
    switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return TRUE;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_PAINT:
        return OnPaint();
    case WM_TIMER:
        return OnTimer(wParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The seven colour messages have consecutive numbers, so the subtraction gives the kind:
        // WM_CTLCOLORSTATIC, 0x138, less 0x132 is 6, CTLCOLOR_STATIC.
        HBRUSH brush = OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                  message - WM_CTLCOLORMSGBOX);
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialog* self;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->m_hWnd = hwnd;
    } else {
        self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet; they
    // get the default handling.
    if (!self) return FALSE;

    LRESULT result = 0;
    BOOL handled = self->OnMessage(message, wParam, lParam, result);
    // The last message a window gets. The object is detached only after its handler ran, so
    // handlers still have m_hWnd.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
    }
    if (!handled) return FALSE;
    // These messages answer through the return value; all others through DWLP_MSGRESULT.
    if (message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC))
        return static_cast<INT_PTR>(result);
    ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}
