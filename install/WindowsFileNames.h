// The names that Windows cannot hold as they stand: the one list that the installer's
// name pass and the uninstaller's removal rules both refuse.
#pragma once

#include <string>

// A reserved device name, also with an extension or blanks after it (aux.txt,
// "nul .txt"): CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9, LPT1 to LPT9, and
// COM and LPT with a superscript 1, 2 or 3.
bool IsReservedDeviceName(const std::u16string& component);
// One component of a path that Windows holds under exactly this name: not empty, not
// ending in a dot or a space (Windows drops those, so the name stands for another),
// no character that file names may not hold (<>:"/\|?* and control characters), no
// reserved device name.
bool IsHoldableComponent(const std::u16string& component);
