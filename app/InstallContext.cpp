#include "app/InstallContext.h"

#include <cstring>

InstallContext::InstallContext() : messageCaption("Install")
{
    strncpy(productDisplayName, kProductDisplayName, PRODUCT_NAME_SIZE - 1);
}

InstallContext theContext;
