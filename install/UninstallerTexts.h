// The texts of the uninstaller's dialogs: the script's text block, or the same texts
// built in where the script has none (an installation that stopped early).
#pragma once

#include <map>

#include "framework/CString.h"
#include "install/ScriptLines.h"

// Numbers of the texts ("A" and two digits in the script).
enum UninstallerText {
    TEXT_PRODUCT = 10,
    TEXT_OK = 13,
    TEXT_CANNOT_COPY = 36,
    TEXT_REMOVING_FILES = 42,
    TEXT_SURE = 43,
    TEXT_REMOVE = 44,
    TEXT_REMOVE_ALL = 45,
    TEXT_KEEP = 46,
    TEXT_AFTER_RESTART = 47,
    TEXT_CAPTION = 48,
    TEXT_CANNOT_PROCESS = 49,
    TEXT_SUCCEEDED = 50,
    TEXT_FOLDER_QUESTION = 51,
    TEXT_RETRY = 52,
    TEXT_FOLDER_EXPLANATION = 53,
    TEXT_REMOVING_KEYS = 54,
    TEXT_WAITING = 58,
    TEXT_TERMINATE = 80,
    TEXT_CHECKING = 81,
};

class CUninstallerTexts {
public:
    // The built-in texts.
    CUninstallerTexts();
    // A text line of the script replaces the built-in text of its number.
    void Take(const ScriptLine& line);
    // The text of a number without its "Axx," prefix; empty for an unknown number.
    CString Get(int number) const;
    // The text with each "%s" filled in order; any other "%" stays as it stands, so
    // that a text from the script is never a format of its own.
    CString Fill(int number, const char* first, const char* second = nullptr) const;

private:
    std::map<int, CString> m_texts;
};

// Replaces the "%s" placeholders of text in order (missing values give empty text).
CString FillPlaceholders(const CString& text, const char* first, const char* second);
