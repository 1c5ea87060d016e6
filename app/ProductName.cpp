// Compiled with -fexec-charset=GBK: the name's bytes are code page 936.
#include "app/InstallContext.h"
#include "app/ProductName.h"

static_assert(sizeof(PRODUCT_DISPLAY_NAME) - 1 <= 123,
              "the product name must fit the uninstaller's A10 text slot");

const char kProductDisplayName[] = PRODUCT_DISPLAY_NAME;
