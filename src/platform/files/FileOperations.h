#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Changes to items on disk, one system call each, as the native file system
// performs them: it makes parents itself so that it can announce each new
// folder. Paths are UTF-8; failures answer false and leave errno telling why.
// Any thread.

enum class RenameResult
{
    Done,
    CrossDevice,  // the two paths lie on different file systems: copy instead
    Failed,
};

bool removeFile(const char* path);
RenameResult renameItem(const char* from, const char* to);
// One folder, 0777 less the umask; its parent must exist.
bool makeFolder(const char* path);
// An empty folder.
bool removeEmptyFolder(const char* path);
bool setCurrentFolder(const char* path);

// The owner, group and permission bits of an item (links followed), and the
// ids the process runs under.
struct ItemOwnership
{
    uint32 owner = 0;
    uint32 group = 0;
    uint32 permissions = 0;  // the low nine bits: rwx for owner, group, other
};
bool getItemOwnership(const char* path, ItemOwnership& ownership);
uint32 processUserId();
uint32 processGroupId();

}  // namespace tw::platform
