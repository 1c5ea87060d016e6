// The kind of Windows an end-to-end run meets (a 32-bit one, or a 64-bit one where
// the 32-bit programs run under WOW64), and what the tests expect where the kinds
// differ: one row per kind, so that a change of the program's places is one edit.
#pragma once

#include <windows.h>

#include <string>

struct WindowsKind {
    const char* name;                   // as SETUP_WINEARCH names the prefix
    BOOL wow64;                         // the 32-bit programs run under WOW64
    const char* proposedParent;         // the folder of the wizard's proposal (the product's name follows)
    const char* softwareFor64BitTools;  // HKLM\SOFTWARE of the 32-bit programs, as a tool opens it with KEY_WOW64_64KEY
    // The system's folders as the 32-bit programs see them.
    const char* programFiles;        // CSIDL_PROGRAM_FILES
    const char* programFilesCommon;  // CSIDL_PROGRAM_FILES_COMMON
    const char* system;              // CSIDL_SYSTEM, under WOW64 redirected to the 32-bit one
    const char* systemX86;           // CSIDL_SYSTEMX86, the 32-bit system folder itself
    const char* nativeProgramFiles;  // %ProgramW6432%, the 64-bit programs' folder; empty: there is none
    const char* commonPrograms;      // CSIDL_COMMON_PROGRAMS, all users' Start-menu programs
    const char* commonDesktop;       // CSIDL_COMMON_DESKTOPDIRECTORY, all users' desktop
};

// This run's kind, as SETUP_WINEARCH names it (win32 when unset).
const WindowsKind& ThisWindows();

// The folder the wizard proposes on this kind of Windows, and its parent.
std::string ProposedParent();
std::string ProposedFolder();

// A key below HKLM\SOFTWARE, named as the 32-bit programs name it, where a 64-bit
// tool (Apps & features, a deployment system) finds it: open it with KEY_WOW64_64KEY.
std::string KeyFor64BitTools(const std::string& softwareKeyPath);
