// The uninstaller's texts that the script's text block has no number for.
#pragma once

// The script is missing: %s is its folder.
inline constexpr char kMissingScriptText[] =
    "There is no uninstall script uninstall.ini in %s. Nothing was removed.";
// Followed by what stays, one name a line.
inline constexpr char kLeftItemsText[] = "Uninstall finished. These stay on the computer:";
