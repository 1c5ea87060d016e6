// CommandLine: setup.exe's switches, one table of them, and the one parser that reads
// the command line into SetupOptions.
#pragma once

#include "framework/CString.h"

// What the command line asks for.
struct SetupOptions {
    BOOL help = FALSE;  // /?
    CString folder;     // /D=: the destination folder; empty when not given
};

// A switch of setup.exe. Names are compared without regard to case; a name ending in
// '=' takes a value, which is never empty.
struct SetupSwitch {
    const char* name;
    BOOL SetupOptions::*flag;       // set by a switch without a value
    CString SetupOptions::*value;   // takes a switch's value
    BOOL restOfLine;                // the value is the rest of the line, spaces included, unquoted
    int helpSlot;                   // the switch's line in /?'s text
};

extern const SetupSwitch kSetupSwitches[];

// The command line without the program's name (quoted, or up to the first blank).
const char* SkipProgramName(const char* commandLine);
// Reads the arguments into options. FALSE when one is unknown or malformed: *refused
// then holds it as it was given, and options may be filled in part.
BOOL ParseSetupArguments(const char* arguments, SetupOptions* options, CString* refused);
// /?'s text in the language of the slots: its heading, then a line per switch.
CString SwitchesText(const char* const* slots);
