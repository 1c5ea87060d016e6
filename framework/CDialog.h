// CDialog: a dialog from a template, run modally or created as a modeless child;
// one switch turns its messages into a few virtual handlers.
#pragma once

#include "framework/CWnd.h"

class CDialog;

// Passed to DoDataExchange; DDX_Control binds a member to a control of the dialog.
struct CDataExchange {
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    INT_PTR DoModal();
    // Creates the dialog as a child of parent (hidden and disabled if its template says so).
    BOOL Create(UINT templateId, CWnd* parent);
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    // Dialog messages. Set result and return TRUE when handled; FALSE hands the
    // message to the dialog manager.
    virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // WM_COMMAND from a control or menu id; TRUE when handled.
    virtual BOOL OnCommand(int id, int notifyCode);
    virtual BOOL OnPaint() { return FALSE; }
    virtual BOOL OnTimer(UINT_PTR) { return FALSE; }
    // Kind is CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC; a null brush leaves the default.
    virtual HBRUSH OnCtlColor(HDC, HWND, UINT) { return nullptr; }
    virtual void OnDestroy() {}

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
