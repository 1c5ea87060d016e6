#include "install/EntryName.h"

#include <cstring>

BOOL IsEntryNameInsideFolder(const char* name)
{
    if (!name || !*name || name[0] == '/' || name[0] == '\\' || strchr(name, ':')) return FALSE;
    // Components are separated by either slash; single bytes suffice, because no
    // trail byte of code page 936 is a dot.
    const char* component = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - component == 2 && component[0] == '.' && component[1] == '.') return FALSE;
            if (*p == '\0') return TRUE;
            component = p + 1;
        }
    }
}
