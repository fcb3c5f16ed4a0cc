#include "platform/system/PosixShmObjects.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace tw::platform {

bool checkShmObjectName(const char* name, size_t maxLength)
{
    if (name && name[0] == '/' && name[1] != 0 && std::strlen(name) <= maxLength && !std::strchr(name + 1, '/'))
        return true;
    errno = EINVAL;
    return false;
}

ShmObjectOwner shmObjectOwner(const struct stat& status)
{
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return ShmObjectOwner::Foreign;
    return (status.st_mode & 077) != 0 ? ShmObjectOwner::Exposed : ShmObjectOwner::Mine;
}

ShmObjectOwner shmObjectOwner(const std::string& path)
{
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? ShmObjectOwner::Missing : ShmObjectOwner::Unknown;
    return shmObjectOwner(status);
}

bool removeOwnShmObject(const char* name, const std::string& path, int (*unlinkObject)(const char*))
{
    switch (shmObjectOwner(path))
    {
    case ShmObjectOwner::Missing:
        return true;
    case ShmObjectOwner::Mine:
    case ShmObjectOwner::Exposed:
        return unlinkObject(name) == 0 || errno == ENOENT;
    case ShmObjectOwner::Foreign:
        errno = EACCES;
        return false;
    case ShmObjectOwner::Unknown:
        break;
    }
    return false;
}

}  // namespace tw::platform
