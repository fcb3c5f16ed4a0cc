/*
 * Creates, removes, lists and inspects folders by turning a path into POSIX text and calling the
 * platform layer. createFolder and removeFolder recurse, the first upwards to the nearest folder
 * that exists, the second down through the entries that newIterator lists. Items inside archives
 * take another way: the archive manager lists them, isWritable refuses them and isHidden goes by
 * their flags alone.
 */
#include <cerrno>

#include "io/FArchiveManager.h"
#include "io/FNFileIterator.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/FileOperations.h"

// The folder operations of the native file system and its queries on items.

namespace platform = tw::platform;

namespace {

FNPath* nativeOf(FPath* path)
{
    return path && path->isKindOf("FNPath") ? static_cast<FNPath*>(path) : nullptr;
}

// False for a null path, so it can be chained straight onto nativeOf.
bool posixOf(FNPath* path, char (&text)[FNPath::kPosixBufferSize])
{
    return path && path->getPosixPath(text, sizeof text);
}

bool liesInArchive(FPath* path)
{
    return path && FArchiveManager::getInstance()->containsPath(path);
}

// A copy of the path moved to its parent, or null when there is none.
FNPath* parentOf(FNPath* path)
{
    auto* parent = new FNPath(*path);
    if (parent->ascend())
        return parent;
    parent->release();
    return nullptr;
}

}  // namespace

// Makes missing parents first. For /a/b/c where only /a exists, the calls climb to /a, which
// answers true, and then b and c are made on the way back. A folder that is already there counts
// as success.
bool FNFileSystem::createFolder(FPath* path)
{
    FNPath* native = nativeOf(path);
    if (!native || native->getDirectory().isEmpty())
        return false;
    // A file path stands for the folder that holds it: for the file /a/b/c.txt, /a/b is made.
    if (native->isFile()) {
        FNPath* holder = parentOf(native);
        if (!holder)
            return false;
        const bool made = createFolder(holder);
        holder->release();
        return made;
    }
    if (folderExists(native))
        return true;
    // Ends the climb, since a root has no parent that could be made first.
    if (native->isRoot())
        return false;
    FNPath* parent = parentOf(native);
    if (!parent)
        return false;
    const bool parentMade = createFolder(parent);
    parent->release();
    char posix[FNPath::kPosixBufferSize];
    if (!parentMade || !posixOf(native, posix) || !platform::makeFolder(posix))
        return false;
    native->setKind(FPath::kFolder);
    notifyPathChanged(kPathCreated, native);
    return true;
}

// The platform call takes an empty folder only, so the contents go first, depth first. The first
// failure ends the run with false, and what was removed by then stays removed.
bool FNFileSystem::removeFolder(FPath* folder, bool recursive)
{
    FNPath* native = nativeOf(folder);
    if (!native)
        return false;
    if (recursive) {
        // Links are listed as aliases, never followed: removing a tree never
        // reaches into the folder a link points at.
        FFileIterator* entries = newIterator(native, false);
        if (entries) {
            bool removed = true;
            while (FPath* entry = entries->next()) {
                removed = entry->isFolder() ? removeFolder(entry, true) : removeFile(entry);
                if (!removed)
                    break;
            }
            entries->release();
            if (!removed)
                return false;
        }
    }
    char posix[FNPath::kPosixBufferSize];
    return posixOf(native, posix) && platform::removeEmptyFolder(posix);
}

// The archive is asked first because a path inside one can be an FNPath too. The caller releases
// the iterator.
FFileIterator* FNFileSystem::newIterator(FPath* folder, bool resolveAliases)
{
    if (!folder)
        return nullptr;
    if (liesInArchive(folder))
        return FArchiveManager::getInstance()->newIteratorFor(folder);
    FNPath* native = nativeOf(folder);
    return native ? new FNFileIterator(native, resolveAliases) : nullptr;
}

bool FNFileSystem::setCurrentFolder(FPath* path)
{
    char posix[FNPath::kPosixBufferSize];
    return posixOf(nativeOf(path), posix) && platform::setCurrentFolder(posix);
}

bool FNFileSystem::isWritable(FPath* path)
{
    FNPath* native = nativeOf(path);
    char posix[FNPath::kPosixBufferSize];
    platform::ItemOwnership item;
    if (!native || liesInArchive(native) || !posixOf(native, posix) || !platform::getItemOwnership(posix, item))
        return false;
    // The permission bits alone decide, as for any other user: supplementary
    // groups and the super-user are not considered.
    if (item.permissions & 0002)
        return true;
    if ((item.permissions & 0020) && platform::processGroupId() == item.group)
        return true;
    // With mode 0644 the tests for 0002 and 0020 both fail, so only a process running as the
    // item's owner gets true.
    return (item.permissions & 0200) && platform::processUserId() == item.owner;
}

bool FNFileSystem::reservedPathQuery(FPath*)
{
    return false;
}

bool FNFileSystem::reservedQuery()
{
    return true;
}

// A null path, a path without POSIX text and an item that cannot be read all count as hidden,
// while a path of another class counts as visible.
bool FNFileSystem::isHidden(FPath* path)
{
    if (!path)
        return true;
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    if (native->getFlags() & FPath::kHidden)
        return true;
    if (liesInArchive(native))
        return false;
    char posix[FNPath::kPosixBufferSize];
    platform::ItemInfo info;
    if (!posixOf(native, posix) || !platform::getItemInfo(posix, platform::LinkHandling::AsAlias, info))
        return true;
    return info.invisible;
}
