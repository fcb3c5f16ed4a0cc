#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Moving items to the user's trash the freedesktop way: the item goes to
// $XDG_DATA_HOME/Trash/files (else ~/.local/share/Trash/files) under a name
// that is free there, and a matching ".trashinfo" record in Trash/info
// tells file managers where it came from and when, so they can put it back.
// Fails (false, errno set, item left where it was) when the item is missing
// or lies on another file system than the trash.
// TODO: items on other file systems belong in $topdir/.Trash-$uid; until
// that exists they are refused rather than copied across.
// Any thread; two threads trashing the same name both get a free slot.
bool moveToTrash(const char* path);

}  // namespace tw::platform
