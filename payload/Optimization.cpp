// Optimization.exe: loads Optimization.dll from its own folder and shows the cutting
// plan of every section in SpecsList.ini beside it. With /check it shows nothing and
// tells by its exit code (CheckResult) whether the library loaded and the file was read.
#include "payload/Optimization.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

namespace {

enum CheckResult {
    CHECK_OK = 0,
    CHECK_NO_PROGRAM_PATH = 1,
    CHECK_NO_LIBRARY = 2,
    CHECK_NO_EXPORTS = 3,
    CHECK_NO_SECTIONS = 4,
    CHECK_BAD_SECTION = 5
};

const char kCaption[] = "Optimization";
const char kLibraryName[] = "Optimization.dll";
const char kSectionsFileName[] = "SpecsList.ini";

// A bounded text that formatted pieces are appended to; the tail is cut when it is full.
struct Text {
    char buffer[8192];
    size_t length;
};

void Append(Text* text, const char* format, ...)
{
    if (text->length + 1 >= sizeof text->buffer)
        return;
    va_list args;
    va_start(args, format);
    int written = vsnprintf(text->buffer + text->length, sizeof text->buffer - text->length, format, args);
    va_end(args);
    if (written > 0)
        text->length += (size_t)written;
    if (text->length >= sizeof text->buffer)
        text->length = sizeof text->buffer - 1;
    text->buffer[text->length] = '\0';
}

BOOL IsCheckArgument(const char* commandLine)
{
    while (*commandLine == ' ' || *commandLine == '\t')
        ++commandLine;
    const char check[] = "/check";
    const size_t length = sizeof check - 1;
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, commandLine, (int)length, check, (int)length) == CSTR_EQUAL
        && (commandLine[length] == '\0' || commandLine[length] == ' ' || commandLine[length] == '\t');
}

void AppendPlan(Text* text, const OptCutPlan& plan)
{
    Append(text, "[%s]  tube %g x %g mm, stock bars of %d mm\r\n",
           plan.section, plan.diameter, plan.thickness, plan.stockLength);
    Append(text, "  %d pieces from %d bars, offcut %d mm in all\r\n",
           plan.pieceCount, plan.barCount, plan.offcut);
    for (int bar = 0; bar < plan.barCount; ++bar) {
        Append(text, "  bar %d:", bar + 1);
        const char* separator = " ";
        for (int i = 0; i < plan.pieceCount; ++i) {
            if (plan.barOfPiece[i] == bar) {
                Append(text, "%s%d", separator, plan.pieces[i]);
                separator = " + ";
            }
        }
        Append(text, "\r\n");
    }
}

// The folder of this program, with its trailing backslash; FALSE when it does not fit.
BOOL GetProgramFolder(wchar_t* folder, DWORD size)
{
    DWORD length = GetModuleFileNameW(NULL, folder, size);
    if (length == 0 || length >= size)
        return FALSE;
    wchar_t* fileName = folder;
    for (wchar_t* p = folder; *p != L'\0'; ++p) {
        if (*p == L'\\' || *p == L'/')
            fileName = p + 1;
    }
    *fileName = L'\0';
    return TRUE;
}

// Fills text with the plans, or with what went wrong; returns the check result.
int PlanAllSections(Text* text)
{
    // The folder is named in UTF-16, so that it is found whatever characters it holds
    // and whatever the system's ANSI code page; the library reads the sections file
    // by a name relative to it.
    wchar_t folder[MAX_PATH];
    wchar_t libraryPath[MAX_PATH];
    const char sectionsPath[] = ".\\SpecsList.ini";
    if (!GetProgramFolder(folder, MAX_PATH) || wcslen(folder) + strlen(kLibraryName) >= MAX_PATH
        || !SetCurrentDirectoryW(folder)) {
        Append(text, "The program's folder path is too long.\r\n");
        return CHECK_NO_PROGRAM_PATH;
    }
    wcscpy(libraryPath, folder);
    size_t end = wcslen(libraryPath);
    for (const char* p = kLibraryName; *p != '\0'; ++p)
        libraryPath[end++] = (wchar_t)*p;
    libraryPath[end] = L'\0';

    // By its full path only: a bare name would let the search order pick another file.
    HMODULE library = LoadLibraryW(libraryPath);
    if (library == NULL) {
        Append(text, "%s could not be loaded (error %lu).\r\nPlease install the program again.\r\n",
               kLibraryName, GetLastError());
        return CHECK_NO_LIBRARY;
    }
    OptCountSectionsProc countSections = (OptCountSectionsProc)(void*)GetProcAddress(library, OPT_COUNT_SECTIONS_NAME);
    OptPlanSectionProc planSection = (OptPlanSectionProc)(void*)GetProcAddress(library, OPT_PLAN_SECTION_NAME);
    int result = CHECK_OK;
    int count = -1;
    if (countSections == NULL || planSection == NULL) {
        Append(text, "%s lacks %s or %s.\r\n", kLibraryName, OPT_COUNT_SECTIONS_NAME, OPT_PLAN_SECTION_NAME);
        result = CHECK_NO_EXPORTS;
    } else if ((count = countSections(sectionsPath)) <= 0) {
        Append(text, "No tube sections could be read from:\r\n%s\r\n", sectionsPath);
        result = CHECK_NO_SECTIONS;
    }
    for (int index = 0; index < count && result == CHECK_OK; ++index) {
        OptCutPlan plan;
        if (planSection(sectionsPath, index, &plan)) {
            AppendPlan(text, plan);
        } else {
            Append(text, "Section %d of %s has missing or invalid values.\r\n", index + 1, sectionsPath);
            result = CHECK_BAD_SECTION;
        }
    }
    FreeLibrary(library);
    return result;
}

// /check shows no window; its text goes to standard output when there is one.
void WriteToStandardOutput(const Text& text)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == NULL || output == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(output, text.buffer, (DWORD)text.length, &written, NULL);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    static Text text;
    int result = PlanAllSections(&text);
    if (IsCheckArgument(commandLine)) {
        if (result == CHECK_OK) {
            text.length = 0;
            Append(&text, "OK\r\n");
        }
        WriteToStandardOutput(text);
    } else {
        MessageBoxA(NULL, text.buffer, kCaption, MB_OK | (result == CHECK_OK ? MB_ICONINFORMATION : MB_ICONERROR));
    }
    return result;
}
