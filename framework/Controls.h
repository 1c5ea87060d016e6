// Control classes that members derive from or are.
#pragma once

#include "framework/CWnd.h"

#include <commctrl.h>

class CStatic : public CWnd {
};

class CProgressCtrl : public CWnd {
public:
    // PBM_SETRANGE: both bounds travel as 16-bit values.
    void SetRange(short lower, short upper)
    {
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
    }
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position, 0)); }
};
