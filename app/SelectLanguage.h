// SelectLanguage: points the string slots and the licence resource at the language of a code page.
#pragma once

#include "framework/Types.h"

// 936 chooses simplified Chinese, 950 traditional Chinese, every other value English.
// Sets all of theContext.slots and theContext.licenceResourceId, nothing else.
BOOL SelectLanguage(int codePage);
