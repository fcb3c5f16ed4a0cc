#include "io/FileSystemChange.h"

#include "io/FPath.h"

FileSystemChange::FileSystemChange(int32 changeKind, FPath* changeRoot, FPath* changedPath, FPath* formerPath)
    : kind(changeKind), root(changeRoot), path(changedPath), oldPath(formerPath)
{
    if (root)
        root->addRef();
}

FileSystemChange::FileSystemChange(const FileSystemChange& other)
    : CmObject(other), kind(other.kind), root(other.root), path(other.path), oldPath(other.oldPath)
{
    for (FPath* shared : {root, path, oldPath})
        if (shared)
            shared->addRef();
}

FileSystemChange::~FileSystemChange()
{
    for (FPath* held : {root, path, oldPath})
        if (held)
            held->release();
}

CmObject* FileSystemChange::clone() const
{
    return new FileSystemChange(*this);
}
