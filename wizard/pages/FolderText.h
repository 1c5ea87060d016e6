// The destination page's rules for folder texts, on single bytes as the user typed them.
#pragma once

#include "framework/CString.h"

// The typed text made into a folder path without a trailing backslash: blanks
// around it removed, then refused (FALSE) when it is empty, when ":\" does not
// stand right after one drive letter, or when two backslashes follow each other.
BOOL NormalizeFolderText(const CString& typed, CString* folder);

// What the folder browser proposes for the chosen folder: the folder itself when it
// names the product already, else the product's folder inside it.
CString ProposeBrowsedFolder(const CString& chosen, const char* productDisplayName);
