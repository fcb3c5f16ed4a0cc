#pragma once
#include "core/CmObject.h"

class FPath;

// Lists the entries of one folder of some file system: next() hands out the
// entry at the current position and moves on, current() only looks, reset()
// starts over. The base lists nothing; every file system returns its own
// subclass from FFileSystem::newIterator. The folder is borrowed (it must
// outlive the iterator) and the paths handed out belong to the iterator and
// are overwritten by the next call: copy one to keep it. One thread at a time.
class FFileIterator : public CmObject
{
    CM_REGISTERED_CLASS(FFileIterator, CmObject)

public:
    explicit FFileIterator(FPath* listedFolder = nullptr) : folder(listedFolder) {}
    FFileIterator(const FFileIterator& other) = default;
    FFileIterator& operator=(const FFileIterator&) = delete;

    virtual FPath* current();
    virtual FPath* next();
    virtual void reset();

    FPath* getFolder() const { return folder; }

protected:
    FPath* folder = nullptr;
};
