#include "uninstall/WindowPlacement.h"

static const int kGapPixels = 8;

void PlaceBelowOwner(HWND window, HWND owner)
{
    RECT ownerRect, windowRect, workArea;
    if (!owner || !::GetWindowRect(owner, &ownerRect) || !::GetWindowRect(window, &windowRect) ||
        !::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0))
        return;
    const int width = windowRect.right - windowRect.left, height = windowRect.bottom - windowRect.top;
    const int top = ownerRect.bottom + kGapPixels;
    if (top + height > workArea.bottom) return;
    int left = (ownerRect.left + ownerRect.right - width) / 2;
    if (left < workArea.left) left = workArea.left;
    if (left + width > workArea.right) left = workArea.right - width;
    ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
