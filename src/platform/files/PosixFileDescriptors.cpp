/*
 * Wraps POSIX descriptor calls and a few stdio ones behind 64-bit sizes and offsets. Opening,
 * reading, writing and truncating are repeated when a signal interrupts them with EINTR. Seeking
 * on descriptors and on FILE streams goes through the same whenceOf, so SeekFrom means the same
 * for both.
 */
#include "platform/files/FileDescriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::platform {

namespace {

int whenceOf(SeekFrom from)
{
    switch (from) {
    case SeekFrom::Current:
        return SEEK_CUR;
    case SeekFrom::End:
        return SEEK_END;
    case SeekFrom::Start:
        break;
    }
    return SEEK_SET;
}

int flagsOf(DescriptorAccess access)
{
    switch (access) {
    case DescriptorAccess::ReadWrite:
        return O_RDWR;
    case DescriptorAccess::CreateReadWrite:
        // O_TRUNC empties an existing file during the open itself, before anything is written.
        return O_RDWR | O_CREAT | O_TRUNC;
    case DescriptorAccess::CreateWrite:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case DescriptorAccess::Read:
        break;
    }
    return O_RDONLY;
}

}  // namespace

int32 openDescriptor(const char* path, DescriptorAccess access)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    int descriptor;
    // O_CLOEXEC is part of the open, so a program started by another thread in between cannot
    // inherit the descriptor. The mode 0666 matters only for a new file and is reduced by the
    // umask.
    do
        descriptor = ::open(path, flagsOf(access) | O_CLOEXEC, 0666);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool closeDescriptor(int32 descriptor)
{
    // Never retried: after EINTR the descriptor is already gone on Linux, and
    // a retry could close one that another thread has just been given.
    return descriptor >= 0 && ::close(descriptor) == 0;
}

// May return fewer bytes than asked for, and 0 at the end of the file. A negative size is refused
// first, because the cast to size_t would make it huge.
int64 readDescriptor(int32 descriptor, void* buffer, int64 size)
{
    if (size < 0) {
        errno = EINVAL;
        return -1;
    }
    ssize_t got;
    do
        got = ::read(descriptor, buffer, static_cast<size_t>(size));
    while (got < 0 && errno == EINTR);
    return got;
}

// May store only part of the buffer; the caller goes on from the returned count.
int64 writeDescriptor(int32 descriptor, const void* buffer, int64 size)
{
    if (size < 0) {
        errno = EINVAL;
        return -1;
    }
    ssize_t put;
    do
        put = ::write(descriptor, buffer, static_cast<size_t>(size));
    while (put < 0 && errno == EINTR);
    return put;
}

int64 seekDescriptor(int32 descriptor, int64 offset, SeekFrom from)
{
    return ::lseek(descriptor, static_cast<off_t>(offset), whenceOf(from));
}

int64 descriptorSize(int32 descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return -1;
    return status.st_size;
}

bool truncateDescriptor(int32 descriptor, int64 size)
{
    int result;
    do
        result = ::ftruncate(descriptor, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

int32 descriptorOfFile(std::FILE* file)
{
    return file ? ::fileno(file) : -1;
}

bool seekFile(std::FILE* file, int64 offset, SeekFrom from)
{
    return file && ::fseeko(file, static_cast<off_t>(offset), whenceOf(from)) == 0;
}

int64 tellFile(std::FILE* file)
{
    return file ? ::ftello(file) : -1;
}

bool adviseUncached(int32 descriptor)
{
    // A length of 0 means up to the end of the file. Pages not yet written back stay cached, so
    // the data should be synced first. posix_fadvise returns its error and does not set errno.
    return descriptor >= 0 && ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED) == 0;
}

}  // namespace tw::platform
