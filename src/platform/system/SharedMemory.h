#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Named shared memory objects of this user, as two processes of one user
// share a block of memory. Names are POSIX object names: a "/" and up to 250
// bytes without another "/". Objects are made readable and writable by their
// owner alone; an object of another user, or one that others may open, is
// never opened or removed. Failures answer -1, null or false and leave errno
// telling why. Any thread; links nothing but the C library.

// Removes an object of this name when it belongs to this user (a leftover of
// an earlier run); true when nothing of that name is left.
bool removeStaleSharedMemory(const char* name);
// Makes a new, empty object exclusively (owner read/write only); -1 when an
// object of that name exists.
int32 createSharedMemory(const char* name);
// Opens an existing object of this user for reading and writing.
int32 openSharedMemory(const char* name);
bool resizeSharedMemory(int32 descriptor, int64 size);
// The object's present size, -1 on failure.
int64 sharedMemorySize(int32 descriptor);
// Maps size bytes shared, readable and writable; null on failure.
void* mapSharedMemory(int32 descriptor, int64 size);
bool unmapSharedMemory(void* address, int64 size);
bool closeSharedMemory(int32 descriptor);
bool removeSharedMemory(const char* name);

}  // namespace tw::platform
