#include "platform/system/SharedMemory.h"
#include "platform/system/PosixShmObjects.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Linux keeps POSIX shared memory objects as files in /dev/shm, which is
// where their owner and permissions are looked up before one is touched.

namespace tw::platform {

namespace {

constexpr size_t kMaxNameLength = 251;

bool isValidName(const char* name)
{
    if (!checkShmObjectName(name, kMaxNameLength))
        return false;
    if (std::strcmp(name, "/.") == 0 || std::strcmp(name, "/..") == 0)
    {
        errno = EINVAL;
        return false;
    }
    return true;
}

std::string backingFile(const char* name)
{
    return std::string("/dev/shm") + name;
}

}  // namespace

bool removeStaleSharedMemory(const char* name)
{
    return isValidName(name) && removeOwnShmObject(name, backingFile(name), ::shm_unlink);
}

int32 createSharedMemory(const char* name)
{
    if (!isValidName(name))
        return -1;
    int descriptor = ::shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return -1;
    // The umask may have taken bits away: the owner needs both.
    ::fchmod(descriptor, 0600);
    return descriptor;
}

int32 openSharedMemory(const char* name)
{
    if (!isValidName(name))
        return -1;
    int descriptor = ::shm_open(name, O_RDWR | O_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || shmObjectOwner(status) != ShmObjectOwner::Mine)
    {
        ::close(descriptor);
        errno = EACCES;
        return -1;
    }
    return descriptor;
}

bool resizeSharedMemory(int32 descriptor, int64 size)
{
    if (size < 0)
    {
        errno = EINVAL;
        return false;
    }
    int result;
    do
        result = ::ftruncate(descriptor, off_t(size));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

int64 sharedMemorySize(int32 descriptor)
{
    struct stat status{};
    if (::fstat(descriptor, &status) != 0)
        return -1;
    return int64(status.st_size);
}

void* mapSharedMemory(int32 descriptor, int64 size)
{
    if (size <= 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    void* address = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    return address == MAP_FAILED ? nullptr : address;
}

bool unmapSharedMemory(void* address, int64 size)
{
    return address && size > 0 && ::munmap(address, size_t(size)) == 0;
}

bool closeSharedMemory(int32 descriptor)
{
    return descriptor >= 0 && ::close(descriptor) == 0;
}

bool removeSharedMemory(const char* name)
{
    if (!isValidName(name))
        return false;
    return ::shm_unlink(name) == 0;
}

}  // namespace tw::platform
