#include "core/FLock.h"

void FLock::lock()
{
    mutex.lock();
}

void FLock::unlock()
{
    mutex.unlock();
}

bool FLock::tryLock()
{
    return mutex.tryLock();
}
