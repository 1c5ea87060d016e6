#include "app/SelectLanguage.h"

#include "app/InstallContext.h"
#include "app/LanguageTable.h"
#include "res/resource.h"

BOOL SelectLanguage(int codePage)
{
    const LanguageTable* table = &kEnglishTable;
    unsigned licenceResourceId = IDR_LICENSE_ENGLISH;
    if (codePage == CODE_PAGE_SIMPLIFIED_CHINESE) {
        table = &kSimplifiedChineseTable;
        licenceResourceId = IDR_LICENSE_GBK;
    } else if (codePage == CODE_PAGE_TRADITIONAL_CHINESE) {
        table = &kTraditionalChineseTable;
        licenceResourceId = IDR_LICENSE_BIG5;
    }

    for (int k = 0; k < SLOT_COUNT; ++k)
        theContext.slots[k] = table->slots[k];
    theContext.licenceResourceId = licenceResourceId;
    return TRUE;
}
