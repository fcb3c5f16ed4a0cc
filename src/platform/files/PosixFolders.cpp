/*
 * Creates folders together with their missing parents, and lists the entries of a folder one name
 * at a time. FolderReader owns its directory handle from constructor to destructor; if the folder
 * cannot be opened, it behaves like an empty one.
 */
#include "platform/files/Folders.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace tw::platform {

namespace {

bool isFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// An existing folder counts as success, so it does not matter if another process creates it first.
// Anything else of that name fails with ENOTDIR.
bool makeOne(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    if (isFolder(path))
        return true;
    errno = ENOTDIR;
    return false;
}

}  // namespace

bool createFolder(const char* path, FolderAccess access)
{
    if (!path || !*path) {
        errno = EINVAL;
        return false;
    }
    const mode_t mode = access == FolderAccess::Private ? 0700 : 0777;
    std::string text(path);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (isFolder(text))
        return true;
    // Parents first, from the top down.
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1)) {
        // Skips the empty component of a double slash: "/a//b/c" makes "/a" and "/a//b" here and
        // the full path after the loop. New parents get the same mode as the last folder.
        if (slash > 0 && text[slash - 1] != '/' && !makeOne(text.substr(0, slash), mode))
            return false;
    }
    return makeOne(text, mode);
}

FolderReader::FolderReader(const char* path) : handle(path ? ::opendir(path) : nullptr) {}

FolderReader::~FolderReader()
{
    if (handle)
        ::closedir(static_cast<DIR*>(handle));
}

// The name belongs to the directory stream and may be overwritten by the next call, so callers
// copy what they keep.
const char* FolderReader::next()
{
    if (!handle)
        return nullptr;
    for (;;) {
        const dirent* entry = ::readdir(static_cast<DIR*>(handle));
        if (!entry)
            return nullptr;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return entry->d_name;
    }
}

void FolderReader::rewind()
{
    if (handle)
        ::rewinddir(static_cast<DIR*>(handle));
}

}  // namespace tw::platform
