#pragma once
#include "io/FFileIterator.h"
#include "io/FNPath.h"

class FileSystemEntry;

// Lists a folder inside a mounted archive and hands out each entry as a
// URL-addressed native path: scheme "://" mount name (as the source reported
// it) followed by the entry's own full text. Made by the archive manager for
// the native file system. It cannot be rewound (reset does nothing). The
// returned path is overwritten by the next call. One thread.
class FFileIteratorUrlWrapper : public FFileIterator
{
    CM_REGISTERED_CLASS(FFileIteratorUrlWrapper, FFileIterator)

public:
    // Empty: lists nothing.
    FFileIteratorUrlWrapper();
    // Takes a reference to innerFolder; the entry is read, not kept.
    FFileIteratorUrlWrapper(FPath* innerFolder, FileSystemEntry* entry);
    FFileIteratorUrlWrapper(const FFileIteratorUrlWrapper& other);
    FFileIteratorUrlWrapper& operator=(const FFileIteratorUrlWrapper&) = delete;
    ~FFileIteratorUrlWrapper() override;

    FPath* current() override;
    FPath* next() override;

    const FString& getPrefix() const { return prefix; }

private:
    FPath* wrap(FPath* inner);

    FNPath currentPath;
    FPath* innerFolder = nullptr;
    FString prefix;
    FFileIterator* innerIterator = nullptr;
};
