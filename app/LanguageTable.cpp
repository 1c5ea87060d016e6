#include "app/LanguageTable.h"

LanguageTable FillLanguageTable(const SlotText* first, const SlotText* last)
{
    return MakeLanguageTable(first, last);
}
