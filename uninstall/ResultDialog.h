// CResultDialog: the uninstaller's last word, with an OK button captioned from the
// script's texts.
#pragma once

#include "framework/CDialog.h"
#include "install/UninstallerTexts.h"

class CResultDialog : public CDialog {
public:
    CResultDialog(const CUninstallerTexts& texts, const char* text, CWnd* parent);

protected:
    BOOL OnInitDialog() override;

private:
    const CUninstallerTexts& m_texts;
    CString m_text;
};
