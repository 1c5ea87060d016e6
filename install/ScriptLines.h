// The uninstall script's line kinds: how the setup forms each line and how the
// uninstaller reads it back. Both programs use these, so the formats live here only.
#pragma once

#include <string>
#include <vector>

#include "framework/CString.h"

// The fixed starts and ends of the lines that name something to remove. Nothing in a
// line is quoted, so a path is everything between its line's start and end, commas
// included.
inline constexpr char kRegistryLineStart[] = "J0,";  // then the root digit and a comma
inline constexpr char kRegistryLineEnd[] = ",";
inline constexpr char kFileLineStart[] = "P0,";
inline constexpr char kFolderLineStart[] = "U0,";
inline constexpr char kPathLineEnd[] = ",0";
// The registry lines' root: the low digit of HKEY_LOCAL_MACHINE's predefined handle.
const int SCRIPT_ROOT_LOCAL_MACHINE = 2;

// Whole lines, each ending in a line feed (the text-mode script stores CR LF).
CString FormatRegistryLine(const char* registryPath);  // below HKEY_LOCAL_MACHINE
CString FormatFileLine(const char* path);
CString FormatFolderLine(const char* path);            // without a trailing backslash
CString FormatTextLine(const char* text);              // "A" + two digits + "," + the text

enum ScriptLineKind {
    SCRIPT_LINE_REGISTRY,
    SCRIPT_LINE_FILE,
    SCRIPT_LINE_FOLDER,
    SCRIPT_LINE_TEXT,
    SCRIPT_LINE_BLANK,    // nothing but white space: ignored
    SCRIPT_LINE_UNKNOWN,  // any other shape
};

struct ScriptLine {
    ScriptLineKind kind = SCRIPT_LINE_UNKNOWN;
    CString line;        // the line as it stands, without its line end
    CString path;        // registry, file and folder lines
    int root = -1;       // registry lines: the root digit
    int textNumber = 0;  // text lines: the number after "A"
    CString text;        // text lines: everything after the first comma
};

ScriptLine ParseScriptLine(const CString& line);

// The script's lines without their ends: CR LF, or LF alone; a last line without an
// end counts too. No byte-order mark is expected, and none is skipped.
std::vector<CString> SplitScriptLines(const std::string& bytes);
// The lines joined again, each ending in CR LF: what a rewritten script holds.
std::string JoinScriptLines(const std::vector<CString>& lines);
