#include "wizard/HeaderBand.h"

static int ToChannel(double value)
{
    int channel = static_cast<int>(value);  // truncates toward zero
    return channel > 255 ? 255 : channel;
}

BOOL GetHeaderBandColor(int width, int column, HeaderBandColor* color)
{
    if (width <= 0 || column < 0 || column >= width) return FALSE;
    // Divide first, then double: column 50 of 100 stays at red 254 through the
    // rounding of 255 / 100.
    const double kRed = (255.0 / width) * 2;
    const double kGreen = (127.0 / width) * 2;
    const double kBlue = (191.0 / width) * 2;
    color->red = ToChannel(column * kRed);
    color->green = ToChannel(column * kGreen + 128);
    color->blue = ToChannel(column * kBlue + 64);
    return TRUE;
}

HeaderIconPosition GetHeaderIconPosition(int left, int top, int right, int bottom)
{
    HeaderIconPosition position;
    position.x = left + (right - left) / 2 - kHeaderIconSize / 2;
    position.y = top + (bottom - top) / 2 - kHeaderIconSize / 2;
    return position;
}
