/*
 * Maps a static control's style bits and text to the DrawText format bits a label is drawn with.
 */
#include "controls/LabelTextFormat.h"

#include <cstring>

UINT ChooseLabelTextFormat(unsigned style, const char* text)
{
    // Each test replaces the value before it.
    UINT format = 0;
    if ((style & 0xC) == 0) format = kLabelDtWordBreak;
    if (style & kLabelStyleRight) format = kLabelDtRight;
    if (style & kLabelStyleCenter) format = kLabelDtCenter;
    if (style & kLabelStyleCenterImage) {
        // Null text counts as one line, and so does text with a bare \n.
        bool oneLine = text == nullptr || std::strstr(text, "\r\n") == nullptr;
        format = oneLine ? (kLabelDtCenter | kLabelDtVCenter | kLabelDtSingleLine) : kLabelDtCenter;
    }
    return format;
}
