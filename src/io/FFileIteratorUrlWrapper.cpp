/*
 * Lists an archive folder by driving the archive's own iterator and rewriting each path it yields
 * as a URL. The constructor builds the prefix once; current and next pass the inner result through
 * wrap, which fills the single path object handed to the caller.
 */
#include "io/FFileIteratorUrlWrapper.h"

#include "io/FArchiveManager.h"
#include "io/FFileSystem.h"

CM_REGISTER_CLASS(FFileIteratorUrlWrapper, FFileIterator, 0);

FFileIteratorUrlWrapper::FFileIteratorUrlWrapper() = default;

FFileIteratorUrlWrapper::FFileIteratorUrlWrapper(FPath* inner, FileSystemEntry* entry)
    : FFileIterator(inner), innerFolder(inner)
{
    if (innerFolder)
        innerFolder->addRef();
    // Without an entry no inner iterator is made, so both lookups answer null.
    if (!entry)
        return;
    prefix = entry->getScheme();
    prefix.append("://");
    prefix.appendString(entry->getName());
    if (FFileSystem* fileSystem = entry->getFileSystem())
        innerIterator = fileSystem->newIterator(innerFolder, true);
}

FFileIteratorUrlWrapper::FFileIteratorUrlWrapper(const FFileIteratorUrlWrapper& other)
    : FFileIterator(other),
      currentPath(other.currentPath),
      innerFolder(other.innerFolder),
      prefix(other.prefix),
      innerIterator(other.innerIterator)
{
    if (innerFolder)
        innerFolder->addRef();
    // The copy shares the inner iterator itself: advancing either one advances both.
    if (innerIterator)
        innerIterator->addRef();
}

FFileIteratorUrlWrapper::~FFileIteratorUrlWrapper()
{
    // The iterator goes first because it only borrows the folder, which must outlive it.
    if (innerIterator)
        innerIterator->release();
    if (innerFolder)
        innerFolder->release();
}

CmObject* FFileIteratorUrlWrapper::clone() const
{
    return new FFileIteratorUrlWrapper(*this);
}

FPath* FFileIteratorUrlWrapper::current()
{
    return innerIterator ? wrap(innerIterator->current()) : nullptr;
}

FPath* FFileIteratorUrlWrapper::next()
{
    return innerIterator ? wrap(innerIterator->next()) : nullptr;
}

FPath* FFileIteratorUrlWrapper::wrap(FPath* inner)
{
    if (!inner)
        return nullptr;
    FString full;
    if (!inner->getFullPath(full))
        return nullptr;
    FString text(prefix);
    text.appendString(full);
    // The entry's own flags, not the previous entry's: the archive is the
    // only one that knows which of its items are invisible.
    currentPath.setFlags(inner->getFlags());
    currentPath.setFullPath(text.text(), inner->getKind());
    currentPath.detectFileType(false);
    return &currentPath;
}
