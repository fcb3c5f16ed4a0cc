#pragma once
#include <vector>

#include "io/FFileIterator.h"
#include "io/FNPath.h"
#include "io/IFileSystem.h"

// Lists the entries of one folder of the local disks. The folder is read once
// when the iterator is opened; later changes on disk are not seen and reset
// replays the same listing. Each entry is examined only when it is handed
// out: kind, size, invisibility, file type and extensions are filled in, and
// symbolic links (the aliases of this file model) are handed out as kind
// alias, or as the path of their target when resolveAliases is set. A
// dangling link is a broken alias and always comes out as kind alias.
// The returned path belongs to the iterator and is overwritten by the next
// call. Components reach it through the IFileIterator face. One thread.
class FNFileIterator : public FFileIterator, public IFileIterator
{
    CM_REGISTERED_CLASS(FNFileIterator, FFileIterator)

public:
    // Without folder or listing: lists nothing until opened.
    FNFileIterator();
    // The folder is borrowed and must outlive the iterator.
    FNFileIterator(FNPath* folder, bool resolveAliases);
    FNFileIterator(const FNFileIterator& other);
    FNFileIterator& operator=(const FNFileIterator&) = delete;
    ~FNFileIterator() override;

    // FUnknown, shared by both faces: IFileIterator answers this object.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    FPath* current() override;
    FPath* next() override;
    void reset() override;

    // IFileIterator: 2 unless the folder is a native path.
    int32 open(FUnknown* folder, bool resolveAliases) override;
    IPath* getNext() override;
    int32 rewind() override;

    // As open, on a native path.
    void openFolder(FNPath* folder, bool resolveAliases);

    // The number of names read, -1 when the folder could not be read.
    int32 getCount() const { return count; }

private:
    void readFolder(FNPath* folder, bool resolve);

    FNPath currentPath;
    FNPath targetPath;
    bool resolveAliases = false;
    int32 index = 1;
    int32 count = 0;
    std::vector<FString> entries;  // names as the system gave them (UTF-8)
};
