#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Making and listing folders. Paths are UTF-8; failures answer false (or
// null) and leave errno telling why. Any thread; one FolderReader belongs to
// one thread.

enum class FolderAccess
{
    Shared,   // 0777 less the process's umask
    Private,  // 0700: the owner alone
};

// Makes the folder and every missing parent; true when it exists as a folder
// afterwards (also when it was there already).
bool createFolder(const char* path, FolderAccess access);

// The names in one folder, "." and ".." left out, in the order the file
// system gives them.
class FolderReader
{
public:
    explicit FolderReader(const char* path);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return handle != nullptr; }
    // The next name, valid until the next call; null at the end.
    const char* next();
    void rewind();

private:
    void* handle;
};

}  // namespace tw::platform
