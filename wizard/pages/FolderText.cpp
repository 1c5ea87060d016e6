#include "wizard/pages/FolderText.h"

#include "framework/CodePage.h"

static const char kProductWord[] = "Vardello";

BOOL NormalizeFolderText(const CString& typed, CString* folder)
{
    CString text = typed;
    text.TrimLeft();
    text.TrimRight();
    // Looked at by characters: the trail byte 0x5C of a double-byte character is no backslash.
    if (text.IsEmpty() || FindOnCharacter(text, ":\\") != 1 || FindOnCharacter(text, "\\\\") >= 0) return FALSE;
    if (EndsWithCharacter(text, '\\')) text = text.Left(text.GetLength() - 1);
    *folder = text;
    return TRUE;
}

CString ProposeBrowsedFolder(const CString& chosen, const char* productDisplayName)
{
    if (chosen.Find(kProductWord) >= 0) return chosen;
    CString proposal;
    if (EndsWithCharacter(chosen, '\\'))
        proposal.Format("%s%s", static_cast<const char*>(chosen), productDisplayName);
    else
        proposal.Format("%s\\%s", static_cast<const char*>(chosen), productDisplayName);
    return proposal;
}
