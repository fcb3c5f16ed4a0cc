#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Moving items to the user's trash the freedesktop way: the item goes to
// $XDG_DATA_HOME/Trash/files (else ~/.local/share/Trash/files) under a name
// that is free there, and a matching ".trashinfo" record in Trash/info
// tells file managers where it came from and when, so they can put it back.
// An item on another file system goes to that file system's own trash,
// "$topdir/.Trash/$uid" where the administrator provides a shared ".Trash"
// (sticky), else "$topdir/.Trash-$uid" (made for this user alone), with a
// record relative to the top folder. Nothing is ever copied across. Fails
// (false, errno set, item left where it was) when the item is missing or no
// trash can be had for it.
// Any thread; two threads trashing the same name both get a free slot.
bool moveToTrash(const char* path);

}  // namespace tw::platform
