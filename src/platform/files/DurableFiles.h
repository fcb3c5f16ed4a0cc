#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Making written bytes survive a crash before a file replaces another: the
// file's data reach the disk (fsync) before the rename, and the folder's
// entry after it. False, with errno telling why, when the system refused.
// Any thread.
bool syncDescriptor(int32 descriptor);
bool syncFolder(const char* path);

}  // namespace tw::platform
