// Fixed code page 936 and ASCII texts of the installation engine: the uninstaller's
// text block and the shortcut table.
#pragma once

// The uninstaller keeps each text in a slot of 128 bytes, so a text has at most 127.
const int UNINSTALLER_TEXT_SLOT_SIZE = 128;
// The block written at the end of the script: "A10," with ProductDisplayName, then the fixed ones.
const int UNINSTALLER_TEXT_COUNT = 20;
const int FIXED_UNINSTALLER_TEXT_COUNT = UNINSTALLER_TEXT_COUNT - 1;

// The fixed texts A13 to A81, in the order they are written.
extern const char kFixedUninstallerTexts[FIXED_UNINSTALLER_TEXT_COUNT][UNINSTALLER_TEXT_SLOT_SIZE];

// One shortcut of the program group: target below the install folder, shortcut file name.
struct ShortcutRecord {
    const char* targetName;
    const char* shortcutName;  // code page 936, whatever language the wizard shows
};

const int SHORTCUT_COUNT = 2;
extern const ShortcutRecord kShortcutTable[SHORTCUT_COUNT];
// The record that also gives the desktop shortcut.
const int DESKTOP_SHORTCUT_RECORD = 0;
