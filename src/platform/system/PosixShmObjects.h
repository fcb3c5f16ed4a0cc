#pragma once
#include <cstddef>
#include <string>

#include <sys/stat.h>

// What the POSIX named objects of this user (shared memory, semaphores) have
// in common on Linux: each is a file in /dev/shm, where its owner and
// permissions are looked up before one is touched. Used by the backends in
// this folder only. Any thread; links nothing but the C library.

namespace tw::platform {

// How an object stands to this user.
enum class ShmObjectOwner
{
    Missing,
    Mine,     // this user's plain object, for the owner alone
    Exposed,  // this user's plain object, but others may open it
    Foreign,  // another user's, or not a plain object
    Unknown,  // could not be looked up
};

// A "/" followed by 1 to maxLength - 1 bytes without another "/"; sets errno
// to EINVAL when not.
bool checkShmObjectName(const char* name, size_t maxLength);
// The standing of an object from its status.
ShmObjectOwner shmObjectOwner(const struct stat& status);
// The standing of the object kept as the file path (not following links).
ShmObjectOwner shmObjectOwner(const std::string& path);
// Removes the object kept as the file path with unlinkObject(name) when it is
// this user's; true when nothing of that name is left (errno EACCES when it
// is another user's).
bool removeOwnShmObject(const char* name, const std::string& path, int (*unlinkObject)(const char*));

}  // namespace tw::platform
