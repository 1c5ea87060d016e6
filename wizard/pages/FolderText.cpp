#include "wizard/pages/FolderText.h"

static const char kProductWord[] = "Vardello";

BOOL NormalizeFolderText(const CString& typed, CString* folder)
{
    CString text = typed;
    text.TrimLeft();
    text.TrimRight();
    if (text.IsEmpty() || text.Find(":\\") != 1 || text.Find("\\\\") >= 0) return FALSE;
    if (text[text.GetLength() - 1] == '\\') text = text.Left(text.GetLength() - 1);
    *folder = text;
    return TRUE;
}

CString ProposeBrowsedFolder(const CString& chosen, const char* productDisplayName)
{
    if (chosen.Find(kProductWord) >= 0) return chosen;
    CString proposal;
    if (!chosen.IsEmpty() && chosen[chosen.GetLength() - 1] == '\\')
        proposal.Format("%s%s", static_cast<const char*>(chosen), productDisplayName);
    else
        proposal.Format("%s\\%s", static_cast<const char*>(chosen), productDisplayName);
    return proposal;
}
