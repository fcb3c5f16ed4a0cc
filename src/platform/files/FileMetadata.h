#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// What the framework asks of an item on disk beyond its bytes, in the terms
// its file model uses: symbolic links stand for aliases (a dangling link is a
// broken alias), a package is a folder whose extension is app, bundle, vst,
// component or plugin, a name with a leading dot is invisible, there are no
// resource forks, and the four-character type and creator codes live in
// extended attributes where the file system keeps them (elsewhere they are
// dropped without complaint). Dates come from statx; the creation date is
// the modification date where the file system records none. Paths are UTF-8;
// failures answer false and leave errno telling why. Any thread.

enum class ItemKind
{
    Missing,
    File,
    Folder,
    Alias,        // a link, not followed
    BrokenAlias,  // a link whose target is missing
    Other,        // devices, pipes, sockets
};

enum class LinkHandling
{
    Follow,      // describe what a link points at
    AsAlias,     // describe the link itself
};

struct FileTime
{
    int64 seconds = 0;  // since 1970-01-01 00:00 UTC
    int32 nanoseconds = 0;
};

struct ItemInfo
{
    ItemKind kind = ItemKind::Missing;
    int64 size = 0;
    FileTime modified;
    FileTime created;
    bool invisible = false;
    bool package = false;
};

// False, with info.kind Missing, when nothing is there. Following a dangling
// link answers true with the kind BrokenAlias.
bool getItemInfo(const char* path, LinkHandling links, ItemInfo& info);

// The absolute, link-free path of what a link (or any item) points at.
bool resolveAlias(const char* path, char* buffer, int32 size);

// By name alone: what the model calls invisible, and the extensions that make
// a folder a package (compared without regard to case).
bool isInvisibleName(const char* name);
bool isPackageName(const char* name);

// The codes are big-endian four-character codes; 0 means none. Reading
// answers false when neither is stored. Writing a 0 removes that code;
// writing answers true also when the file system cannot keep the codes.
bool getTypeAndCreator(const char* path, uint32& type, uint32& creator);
bool setTypeAndCreator(const char* path, uint32 type, uint32 creator);

}  // namespace tw::platform
