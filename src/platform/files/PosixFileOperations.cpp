/*
 * Thin wrappers around the POSIX calls that remove, rename and create items, change the current
 * folder and read ownership. The bool functions answer a null path with false and leave errno
 * alone, while renameItem sets EINVAL.
 */
#include "platform/files/FileOperations.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace tw::platform {

bool removeFile(const char* path)
{
    return path && ::unlink(path) == 0;
}

RenameResult renameItem(const char* from, const char* to)
{
    if (!from || !to) {
        errno = EINVAL;
        return RenameResult::Failed;
    }
    if (std::rename(from, to) == 0)
        return RenameResult::Done;
    // EXDEV means the paths lie on different file systems, which rename cannot cross.
    return errno == EXDEV ? RenameResult::CrossDevice : RenameResult::Failed;
}

bool makeFolder(const char* path)
{
    return path && ::mkdir(path, 0777) == 0;
}

bool removeEmptyFolder(const char* path)
{
    return path && ::rmdir(path) == 0;
}

bool setCurrentFolder(const char* path)
{
    return path && ::chdir(path) == 0;
}

bool getItemOwnership(const char* path, ItemOwnership& ownership)
{
    struct stat status{};
    if (!path || ::stat(path, &status) != 0)
        return false;
    ownership.owner = status.st_uid;
    ownership.group = status.st_gid;
    // Drops the file type and the setuid, setgid and sticky bits: 0100644 becomes 0644.
    ownership.permissions = status.st_mode & 0777;
    return true;
}

uint32 processUserId()
{
    return ::getuid();
}

uint32 processGroupId()
{
    return ::getgid();
}

}  // namespace tw::platform
