/*
 * Forces written data to storage with fsync, either for an open descriptor or for a folder, which
 * is opened read-only just for the sync so that its entries are stored too.
 */
#include "platform/files/DurableFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tw::platform {

bool syncDescriptor(int32 descriptor)
{
    int result;
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool syncFolder(const char* path)
{
    if (!path)
        return false;
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = syncDescriptor(folder);
    ::close(folder);
    return synced;
}

}  // namespace tw::platform
