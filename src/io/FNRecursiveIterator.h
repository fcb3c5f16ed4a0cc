#pragma once
#include "containers/CmLinkedList.h"

class CmContainer;
class FNFileIterator;
class FNPath;
class FPath;

// Walks whole folder trees of the local disks: every entry of a folder comes
// out in listing order, then the subfolders found are walked, the most
// recently found first, each completely before the ones found earlier.
// Links (kind alias), packages and invisible folders are handed out but never
// entered, so a link cycle cannot make the walk loop. Folders that vanished
// before their turn, and folders inside mounted archives (which have no
// POSIX text to list), are passed over. The returned path is borrowed and valid
// until the next call. A plain object (no reference count); one thread.
class FNRecursiveIterator
{
public:
    // The mask that selects every volume kind.
    static constexpr int32 kAllVolumes = 126;

    // With a root, the walk takes over the caller's reference to it; with
    // null, the roots are the root folders of all mounted volumes.
    explicit FNRecursiveIterator(FNPath* root);
    // The root folders of the volumes whose kind is in the mask.
    explicit FNRecursiveIterator(int32 volumeKindMask);
    // Copies of the container's paths; empty or null gives all volumes.
    explicit FNRecursiveIterator(const CmContainer* roots);
    FNRecursiveIterator(const FNRecursiveIterator&) = delete;
    FNRecursiveIterator& operator=(const FNRecursiveIterator&) = delete;
    ~FNRecursiveIterator();

    // Takes over the caller's reference; the walk sees it after the next reset.
    void addRoot(FNPath* root);
    void addVolumes(int32 volumeKindMask);
    // Starts again from the roots.
    void reset();
    // The next entry of the walk; null when it is over.
    FNPath* next();
    // The current lister's entry, null between folders.
    FPath* currentEntry();

private:
    void dropLister();

    FNFileIterator* iterator = nullptr;
    CmLinkedList pending;  // owned copies; the first is listed next
    CmLinkedList roots;    // owned
    FNPath* currentFolder = nullptr;
};
