// CFinishPage: the completion heading and text; the frame offers only Finish here.
#pragma once

#include "controls/StyledLabel.h"
#include "wizard/WizardPage.h"

class CFinishPage : public CWizardPage {
public:
    CFinishPage();
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnPaint() override;

private:
    CStyledLabel m_title;
};
