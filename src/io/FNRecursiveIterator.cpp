/*
 * Walks folder trees and hands out their entries one per call, using a list of folders still to
 * visit instead of recursion. The roots are kept apart from that list, and reset() refills it with
 * clones of them. next() lists one folder to its end, putting the subfolders it meets at the front
 * of the list, so a branch is finished before the next root starts. The roots themselves are not
 * returned, only what lies in them.
 */
#include "io/FNRecursiveIterator.h"

#include "io/FArchiveManager.h"
#include "io/FNFileIterator.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

FNRecursiveIterator::FNRecursiveIterator(FNPath* root)
{
    pending.setOwnership(CmContainer::kOwned);
    roots.setOwnership(CmContainer::kOwned);
    if (root)
        roots.append(root);
    else
        addVolumes(kAllVolumes);
    reset();
}

FNRecursiveIterator::FNRecursiveIterator(int32 volumeKindMask)
{
    pending.setOwnership(CmContainer::kOwned);
    roots.setOwnership(CmContainer::kOwned);
    addVolumes(volumeKindMask);
    reset();
}

FNRecursiveIterator::FNRecursiveIterator(const CmContainer* rootList)
{
    pending.setOwnership(CmContainer::kOwned);
    roots.setOwnership(CmContainer::kOwned);
    // Volumes stand in only for a null or empty list. A list with elements but no native path
    // leaves no roots, and the first next() then gives null.
    const bool given = rootList && rootList->getCount() > 0;
    if (given) {
        CmIterator* walk = rootList->newIterator();
        for (CmObject* element = walk ? walk->next() : nullptr; element; element = walk->next()) {
            // Only native paths can be listed; anything else would be walked
            // as garbage.
            if (element->isKindOf("FNPath")) {
                roots.append(new FNPath(*static_cast<FNPath*>(element)));
            }
        }
        delete walk;
    }
    if (!given)
        addVolumes(kAllVolumes);
    reset();
}

FNRecursiveIterator::~FNRecursiveIterator()
{
    pending.removeAll();
    dropLister();
    roots.removeAll();
}

// Joins the walk only at the next reset(), since the pending list is not touched here.
void FNRecursiveIterator::addRoot(FNPath* root)
{
    if (root)
        roots.append(root);
}

void FNRecursiveIterator::addVolumes(int32 volumeKindMask)
{
    if (FNFileSystem* fileSystem = FNFileSystem::getInstance())
        fileSystem->enumerateVolumes(&roots, volumeKindMask);
}

void FNRecursiveIterator::dropLister()
{
    // The lister was built on currentFolder, so it goes before the folder's reference is released.
    delete iterator;
    iterator = nullptr;
    if (currentFolder)
        currentFolder->release();
    currentFolder = nullptr;
}

void FNRecursiveIterator::reset()
{
    pending.removeAll();
    CmIterator* walk = roots.newIterator();
    for (CmObject* element = walk ? walk->next() : nullptr; element; element = walk->next())
        pending.append(element->clone());
    delete walk;
    dropLister();
}

FNPath* FNRecursiveIterator::next()
{
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    for (;;) {
        // Runs on until a folder can be listed; a root that has vanished is skipped without ending
        // the walk.
        while (!iterator) {
            auto* folder = static_cast<FNPath*>(pending.removeFirst());
            if (!folder)
                return nullptr;
            // A folder inside a mounted archive has no POSIX text: a native
            // lister would read whatever its text names relative to the
            // working folder, so such folders are passed over.
            if (!fileSystem || !fileSystem->folderExists(folder) ||
                FArchiveManager::getInstance()->containsPath(folder)) {
                folder->release();
                continue;
            }
            currentFolder = folder;
            iterator = new FNFileIterator(currentFolder, false);
        }
        FPath* entry = iterator->next();
        if (!entry) {
            dropLister();
            continue;
        }
        // Links, packages and invisible folders are never entered: besides
        // keeping bundles closed, this is what stops a link cycle.
        if (entry->isFolder() && (entry->getFlags() & FPath::kHidden) == 0)
            pending.prepend(new FNPath(*static_cast<FNPath*>(entry)));
        // A folder is returned before its contents. With subfolders A then B, both are returned
        // first, then B's entries, then A's, because B was prepended last.
        return static_cast<FNPath*>(entry);
    }
}

// Null before the first next(), after reset() and once the walk has ended.
FPath* FNRecursiveIterator::currentEntry()
{
    return iterator ? iterator->current() : nullptr;
}
