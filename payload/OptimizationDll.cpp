// Optimization.dll: reads the tube sections of SpecsList.ini and plans how to cut
// each section's pieces from its stock bars (first fit, longest piece first).
#include "payload/Optimization.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#define OPT_EXPORT extern "C" __declspec(dllexport)

namespace {

// All section names of an INI file fit here: the sample holds a handful.
const DWORD kSectionNamesSize = 4096;
const DWORD kValueSize = 1024;

// Reads the double-zero-terminated list of section names; returns its length.
DWORD ReadSectionNames(const char* iniPath, char* names, DWORD size)
{
    return GetPrivateProfileStringA(NULL, NULL, "", names, size, iniPath);
}

// The name at index in a list from ReadSectionNames, NULL when there is none.
const char* FindSectionName(const char* names, DWORD length, int index)
{
    int current = 0;
    for (const char* p = names; p < names + length && *p != '\0'; p += strlen(p) + 1) {
        if (current++ == index)
            return p;
    }
    return NULL;
}

// A positive number written in full (no trailing text); FALSE otherwise.
BOOL ReadPositiveNumber(const char* iniPath, const char* section, const char* key, double* value)
{
    char text[kValueSize];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, iniPath);
    char* end = NULL;
    *value = strtod(text, &end);
    return end != text && *end == '\0' && *value > 0;
}

// Pieces=2850,2850,1500: each a whole number of millimetres from 1 to the stock length.
BOOL ReadPieces(const char* iniPath, const char* section, OptCutPlan* plan)
{
    char text[kValueSize];
    GetPrivateProfileStringA(section, "Pieces", "", text, sizeof text, iniPath);
    plan->pieceCount = 0;
    const char* p = text;
    while (*p != '\0') {
        char* end = NULL;
        long length = strtol(p, &end, 10);
        while (*end == ' ')
            ++end;
        if (end == p || (*end != ',' && *end != '\0'))
            return FALSE;
        if (length < 1 || length > plan->stockLength || plan->pieceCount == OPT_MAX_PIECES)
            return FALSE;
        plan->pieces[plan->pieceCount++] = (int)length;
        p = *end == ',' ? end + 1 : end;
    }
    return plan->pieceCount > 0;
}

void SortLongestFirst(int* pieces, int count)
{
    for (int i = 1; i < count; ++i) {
        int piece = pieces[i];
        int j = i;
        for (; j > 0 && pieces[j - 1] < piece; --j)
            pieces[j] = pieces[j - 1];
        pieces[j] = piece;
    }
}

// Each piece goes on the first bar with room for it (and the saw cut before it), else on a new bar.
void PlanFirstFit(OptCutPlan* plan)
{
    int used[OPT_MAX_PIECES];
    plan->barCount = 0;
    for (int i = 0; i < plan->pieceCount; ++i) {
        int piece = plan->pieces[i];
        int bar = 0;
        while (bar < plan->barCount && used[bar] + plan->kerf + piece > plan->stockLength)
            ++bar;
        if (bar == plan->barCount)
            used[plan->barCount++] = piece;
        else
            used[bar] += plan->kerf + piece;
        plan->barOfPiece[i] = bar;
    }
    plan->offcut = 0;
    for (int bar = 0; bar < plan->barCount; ++bar)
        plan->offcut += plan->stockLength - used[bar];
}

}  // namespace

OPT_EXPORT int OptCountSections(const char* iniPath)
{
    if (GetFileAttributesA(iniPath) == INVALID_FILE_ATTRIBUTES)
        return -1;
    char names[kSectionNamesSize];
    DWORD length = ReadSectionNames(iniPath, names, sizeof names);
    int count = 0;
    while (FindSectionName(names, length, count) != NULL)
        ++count;
    return count;
}

OPT_EXPORT int OptPlanSection(const char* iniPath, int index, OptCutPlan* plan)
{
    memset(plan, 0, sizeof *plan);
    char names[kSectionNamesSize];
    DWORD length = ReadSectionNames(iniPath, names, sizeof names);
    const char* name = index < 0 ? NULL : FindSectionName(names, length, index);
    if (name == NULL || strlen(name) >= sizeof plan->section)
        return FALSE;
    strcpy(plan->section, name);
    const char* section = plan->section;
    if (!ReadPositiveNumber(iniPath, section, "Diameter", &plan->diameter)
        || !ReadPositiveNumber(iniPath, section, "Thickness", &plan->thickness)
        || 2 * plan->thickness >= plan->diameter)
        return FALSE;
    plan->stockLength = (int)GetPrivateProfileIntA(section, "StockLength", 0, iniPath);
    plan->kerf = (int)GetPrivateProfileIntA(section, "Kerf", 0, iniPath);
    if (plan->stockLength <= 0 || plan->kerf < 0 || plan->kerf >= plan->stockLength)
        return FALSE;
    if (!ReadPieces(iniPath, section, plan))
        return FALSE;
    SortLongestFirst(plan->pieces, plan->pieceCount);
    PlanFirstFit(plan);
    return TRUE;
}
