// The uninstaller's side of the run lock: its first process takes the lock and hands
// it to its copy (HandRunLockTo), which holds it until the removal ends.
#pragma once

#include "app/RunLock.h"

// Takes the lock for this process; when another installation or removal holds it,
// says so in a message box (unless silent) and answers FALSE.
BOOL TakeRunLockOrTell(BOOL silent);
