// CWizardSheet: the wizard frame: an ordered page list, Back / Next / Cancel /
// Finish, and the navigation that asks the pages' hooks before every move.
#pragma once

#include "framework/CDialog.h"
#include "res/resource.h"
#include "wizard/WizardPage.h"

class CWizardSheet : public CDialog {
public:
    explicit CWizardSheet(UINT templateId, CWnd* parent = nullptr);

    void AppendPage(CWizardPage* page, UINT pageId);
    void SetPageArea(UINT controlId) { m_nPageAreaId = controlId; }
    CWizardPage* FirstPage() const { return PageAt(0); }
    CWizardPage* LastPage() const { return PageAt(m_pageList.GetCount() - 1); }
    CWizardPage* GetCurrentPage() const;
    CWizardPage* FindPageById(UINT pageId) const;

    BOOL ShowPage(CWizardPage* page);
    BOOL HideCurrentPage();
    BOOL ShowFirstPage();
    BOOL ClosePage(CWizardPage* page);

    void SetBackEnabled(BOOL enable) { EnableButton(IDC_BACK, enable); }
    void SetBackVisible(BOOL visible) { ShowButton(IDC_BACK, visible); }
    void SetNextEnabled(BOOL enable) { EnableButton(IDC_NEXT, enable); }
    void SetNextVisible(BOOL visible) { ShowButton(IDC_NEXT, visible); }
    void SetCancelEnabled(BOOL enable) { EnableButton(IDCANCEL, enable); }
    void SetCancelVisible(BOOL visible) { ShowButton(IDCANCEL, visible); }
    void SetFinishEnabled(BOOL enable) { EnableButton(IDC_FINISH, enable); }
    void SetFinishVisible(BOOL visible) { ShowButton(IDC_FINISH, visible); }

    BOOL OnInitDialog() override;
    void OnBack();
    void OnNext();
    void OnFinish();
    void OnCancel() override;

protected:
    BOOL OnCommand(int id, int notifyCode) override;
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

    CObList m_pageList;
    UINT m_nPageAreaId = 0;

private:
    CWizardPage* PageAt(int index) const;
    // The page that a hook's target names, seen from the current page.
    CWizardPage* ResolveTarget(CWizardPage* current, int target, int step) const;
    void EnableButton(int id, BOOL enable);
    void ShowButton(int id, BOOL visible);
    // A button is enabled when it was asked to be and is shown.
    void ApplyButtonState(int id);
    BOOL* EnablingOf(int id);
    BOOL IsButtonUsable(int id) const;
    // Cancel, Esc and the close box: on the last page they finish.
    void OnCancelCommand();
    // The default button and the focus of the page that has just appeared.
    void FocusCurrentPage();
    void CenterOnScreen();
    // The control that Tab (or Shift+Tab) moves the focus to from the given one.
    HWND NextTabStop(HWND from, BOOL backwards) const;

    struct ButtonEnabling {
        int id;
        BOOL enabled;
    };
    ButtonEnabling m_buttonEnabling[4] = {{IDC_BACK, TRUE}, {IDC_NEXT, TRUE}, {IDCANCEL, TRUE}, {IDC_FINISH, TRUE}};
};
