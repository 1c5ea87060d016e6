// CInstallSheet: the setup's wizard frame on template 131, with its title and button texts.
#pragma once

#include "wizard/WizardSheet.h"

class CInstallSheet : public CWizardSheet {
public:
    explicit CInstallSheet(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
