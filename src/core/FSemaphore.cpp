#include "core/FSemaphore.h"

FSemaphore::FSemaphore(int32 initialCount) : semaphore(initialCount) {}

bool FSemaphore::wait(int32 ms)
{
    return semaphore.wait(ms);
}

void FSemaphore::signal(int32 n)
{
    for (int32 i = 0; i < n; ++i)
        semaphore.signal();
}
