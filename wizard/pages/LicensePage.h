// CLicensePage: the licence agreement with accept / decline, and the setup's cancel question.
#pragma once

#include "controls/StyledLabel.h"
#include "wizard/WizardPage.h"

class CLicensePage : public CWizardPage {
public:
    CLicensePage();
    BOOL OnInitDialog() override;
    BOOL QueryCancel() override;
    int GetNextPage() override;
    HWND GetFocusControl() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowLicenceText();
    CStyledLabel m_title;
};
