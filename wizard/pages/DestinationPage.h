// CDestinationPage: the install folder: proposed, typed or browsed, checked and
// created on Next, then fixed with the uninstall script opened in it.
#pragma once

#include "controls/StyledLabel.h"
#include "wizard/WizardPage.h"

class CDestinationPage : public CWizardPage {
public:
    CDestinationPage();
    BOOL OnInitDialog() override;
    int GetNextPage() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(int id, int notifyCode) override;
    BOOL OnPaint() override;

private:
    void OnBrowse();
    // Shows the message (if any), then focuses the path box with its text selected.
    int RefusePath(const char* message);
    // FALSE, with nothing fixed, when the folder's uninstall script cannot be opened.
    BOOL FixInstallFolder(const CString& folder);

    CStyledLabel m_title;
    CStyledLabel m_text;
};
