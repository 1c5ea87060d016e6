// The header band's colour per pixel column and the header icon's place; no window code.
#pragma once

#include "framework/Types.h"

struct HeaderBandColor {
    int red;
    int green;
    int blue;
};

// Colour of column `column` (0 = left edge) of a band `width` pixels wide: from
// red 0, green 128, blue 64 to white, reached about half way. FALSE when the column
// lies outside the band, so a band of width 0 or less has no column.
BOOL GetHeaderBandColor(int width, int column, HeaderBandColor* color);

struct HeaderIconPosition {
    int x;
    int y;
};

// Size of the header icon as drawn (the system's standard icon size).
enum { kHeaderIconSize = 32 };

// Top-left corner that centres the header icon on the marker control's rectangle.
HeaderIconPosition GetHeaderIconPosition(int left, int top, int right, int bottom);
