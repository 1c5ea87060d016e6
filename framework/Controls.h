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
    // PBM_SETRANGE32: bounds of any int, so that a count beyond 65,535 still ends full.
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper)); }
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position, 0)); }
};
