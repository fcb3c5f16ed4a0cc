#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Named counting semaphores of this user, shared between processes. Names
// follow the rules of shared memory names (a "/" and up to 240 bytes without
// another "/"). Semaphores are made for their owner alone; one of another
// user, or one that others may open, is never opened or removed. A handle is
// opaque; null means none. Failures answer null or false and leave errno
// telling why. Any thread; links nothing but the C library.
using SemaphoreHandle = void*;

// Removes a semaphore of this name when it belongs to this user; true when
// nothing of that name is left.
bool removeStaleSemaphore(const char* name);
// Makes a new semaphore exclusively with the count 0; null when one of that
// name exists.
SemaphoreHandle createSemaphore(const char* name);
// Opens an existing semaphore of this user.
SemaphoreHandle openSemaphore(const char* name);
bool closeSemaphore(SemaphoreHandle semaphore);
bool removeSemaphore(const char* name);
bool postSemaphore(SemaphoreHandle semaphore);
// Takes the semaphore, waiting at most milliseconds (-1: no limit, 0: only
// when it is free now); false when the time ran out or the wait failed.
bool waitSemaphore(SemaphoreHandle semaphore, int32 milliseconds);
// Takes the semaphore, waiting until deadline, nanoseconds on the monotonic
// clock (host time); a deadline already passed takes it only when it is free
// now. For waits shorter than a millisecond.
bool waitSemaphoreUntil(SemaphoreHandle semaphore, int64 deadline);
// Takes every count the semaphore holds now without waiting; the number
// taken.
int32 drainSemaphore(SemaphoreHandle semaphore);

}  // namespace tw::platform
