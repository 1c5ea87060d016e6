// ChooseLabelTextFormat: the DrawText format of a styled label, from its static style and text.
#pragma once

#include "framework/Types.h"

// Style bits of a static control and DrawText format bits, with the values Windows
// gives them (checked against the real ones in the Windows build).
enum : unsigned {
    kLabelStyleCenter = 0x1,
    kLabelStyleRight = 0x2,
    kLabelStyleCenterImage = 0x200,
};

enum : UINT {
    kLabelDtCenter = 0x1,
    kLabelDtRight = 0x2,
    kLabelDtVCenter = 0x4,
    kLabelDtWordBreak = 0x10,
    kLabelDtSingleLine = 0x20,
};

// Plain left-aligned labels wrap their words; right-aligned and centred ones do not;
// a centre-image label of one line (no "\r\n") is centred both ways.
UINT ChooseLabelTextFormat(unsigned style, const char* text);
