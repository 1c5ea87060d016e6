// Optimization.h: the C interface of Optimization.dll, cutting plans for the tube sections of SpecsList.ini.
#ifndef PAYLOAD_OPTIMIZATION_H
#define PAYLOAD_OPTIMIZATION_H

#ifdef __cplusplus
extern "C" {
#endif

enum {
    OPT_NAME_SIZE = 64,
    OPT_MAX_PIECES = 64
};

// The plan for one section: its pieces, longest first, and the stock bar each is cut from.
typedef struct OptCutPlan {
    char section[OPT_NAME_SIZE];
    double diameter;                  // mm
    double thickness;                 // mm
    int stockLength;                  // mm of one stock bar
    int kerf;                         // mm lost to the saw between two pieces on a bar
    int pieceCount;
    int pieces[OPT_MAX_PIECES];       // mm, longest first
    int barOfPiece[OPT_MAX_PIECES];   // zero-based bar number
    int barCount;
    int offcut;                       // mm left over on all used bars together
} OptCutPlan;

// Number of sections in the INI file at iniPath (a full path), -1 when it does not exist.
typedef int (*OptCountSectionsProc)(const char* iniPath);
// Plans the section at the zero-based index; 0 for a bad index or bad data in the section.
typedef int (*OptPlanSectionProc)(const char* iniPath, int index, OptCutPlan* plan);

#define OPT_COUNT_SECTIONS_NAME "OptCountSections"
#define OPT_PLAN_SECTION_NAME "OptPlanSection"

#ifdef __cplusplus
}
#endif

#endif
