// CFolderDialog: asks what becomes of a folder that still holds files of the user's
// own after the product's files are gone: remove them, remove them here and in every
// later folder, or keep the folder (the default).
#pragma once

#include "framework/CDialog.h"
#include "install/UninstallerTexts.h"
#include "uninstall/UninstallReport.h"

class CFolderDialog : public CDialog {
public:
    CFolderDialog(const CUninstallerTexts& texts, const char* explanation, const char* question, CWnd* parent);
    FolderAnswer Ask();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(int id, int notifyCode) override;

private:
    const CUninstallerTexts& m_texts;
    CString m_explanation;
    CString m_question;
};
