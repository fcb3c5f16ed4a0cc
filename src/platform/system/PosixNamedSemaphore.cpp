#include "platform/system/NamedSemaphore.h"
#include "platform/system/PosixShmObjects.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

// Linux keeps a named semaphore "/name" as the file /dev/shm/sem.name, which
// is where its owner and permissions are looked up before one is touched.

namespace tw::platform {

namespace {

constexpr size_t kMaxNameLength = 241;

bool isValidName(const char* name)
{
    return checkShmObjectName(name, kMaxNameLength);
}

std::string backingFile(const char* name)
{
    return std::string("/dev/shm/sem.") + (name + 1);
}

sem_t* asSemaphore(SemaphoreHandle semaphore)
{
    return static_cast<sem_t*>(semaphore);
}

}  // namespace

bool removeStaleSemaphore(const char* name)
{
    return isValidName(name) && removeOwnShmObject(name, backingFile(name), ::sem_unlink);
}

SemaphoreHandle createSemaphore(const char* name)
{
    if (!isValidName(name))
        return nullptr;
    sem_t* semaphore = ::sem_open(name, O_CREAT | O_EXCL, 0600, 0u);
    return semaphore == SEM_FAILED ? nullptr : semaphore;
}

SemaphoreHandle openSemaphore(const char* name)
{
    if (!isValidName(name))
        return nullptr;
    if (shmObjectOwner(backingFile(name)) != ShmObjectOwner::Mine)
    {
        errno = EACCES;
        return nullptr;
    }
    sem_t* semaphore = ::sem_open(name, 0);
    return semaphore == SEM_FAILED ? nullptr : semaphore;
}

bool closeSemaphore(SemaphoreHandle semaphore)
{
    return semaphore && ::sem_close(asSemaphore(semaphore)) == 0;
}

bool removeSemaphore(const char* name)
{
    if (!isValidName(name))
        return false;
    return ::sem_unlink(name) == 0;
}

bool postSemaphore(SemaphoreHandle semaphore)
{
    return semaphore && ::sem_post(asSemaphore(semaphore)) == 0;
}

bool waitSemaphore(SemaphoreHandle semaphore, int32 milliseconds)
{
    if (!semaphore)
    {
        errno = EINVAL;
        return false;
    }
    sem_t* handle = asSemaphore(semaphore);
    if (milliseconds < 0)
    {
        while (::sem_wait(handle) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    if (milliseconds == 0)
        return ::sem_trywait(handle) == 0;
    // A monotonic deadline: setting the wall clock neither shortens nor
    // stretches the wait, and an interrupted wait resumes towards it.
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (::sem_clockwait(handle, CLOCK_MONOTONIC, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool waitSemaphoreUntil(SemaphoreHandle semaphore, int64 deadline)
{
    if (!semaphore)
    {
        errno = EINVAL;
        return false;
    }
    sem_t* handle = asSemaphore(semaphore);
    if (deadline <= 0)
        return ::sem_trywait(handle) == 0;
    const timespec until{time_t(deadline / 1000000000), long(deadline % 1000000000)};
    while (::sem_clockwait(handle, CLOCK_MONOTONIC, &until) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

int32 drainSemaphore(SemaphoreHandle semaphore)
{
    if (!semaphore)
        return 0;
    int32 taken = 0;
    while (::sem_trywait(asSemaphore(semaphore)) == 0)
        ++taken;
    return taken;
}

}  // namespace tw::platform
