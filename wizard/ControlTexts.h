// Setting a dialog's control texts from the string slots, from a table of pairs.
#pragma once

#include "app/InstallContext.h"
#include "framework/CWnd.h"

template <int N>
void SetControlTexts(CWnd& dialog, const ControlText (&texts)[N])
{
    for (const ControlText& text : texts)
        dialog.SetDlgItemText(text.controlId, theContext.slots[text.slot]);
}
