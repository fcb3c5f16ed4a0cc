#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class CmTime;
class FFileIterator;
class FNPath;
class FPath;
class FStream;
class UProgressHook;

// The abstract file system: loaders and savers open, test, remove, rename,
// move and copy files, make, remove and list folders through it, never
// through the operating system. The native file system (FNFileSystem) is the
// one that reaches the disk; mounted archives derive from it too. Every
// operation does nothing here (false, null, 0) except copyFile and
// countEntries, which are built on the others, so a subclass overrides what
// it supports. Streams it opens belong to the caller until closeStream;
// booleans are true for success; nothing throws. No lock: a file system
// keeps no state between calls, so any thread may use one.
class FFileSystem : public CmObject
{
    CM_REGISTERED_CLASS(FFileSystem, CmObject)

public:
    FFileSystem() = default;
    FFileSystem(const FFileSystem& other) = default;
    FFileSystem& operator=(const FFileSystem&) = delete;

    // Stream modes: either update bit opens for reading and writing, the
    // descriptor bit asks for an unbuffered descriptor, and kModeUrl lets
    // openForRead open a URL through its handler.
    static constexpr int32 kModeUrl = 0x01;
    static constexpr int32 kModeUpdate = 0x02;
    static constexpr int32 kModeUpdateBits = 0x02 | 0x08;
    static constexpr int32 kModeDescriptor = 0x20;

    // The stream has one reference for the caller, given back through
    // closeStream; error (may be null) receives the system error number.
    virtual FStream* openForWrite(FPath* path, int32 mode, int32* error);
    virtual FStream* openForRead(FPath* path, int32 mode, int32* error);
    // False when closing lost data (buffered bytes that could not be written).
    virtual bool closeStream(FStream* stream);
    virtual bool removeFile(FPath* path);
    virtual bool fileExists(FPath* path);
    // On success the path object carries the new name.
    virtual bool renameFile(FPath* path, const char* newName);
    // With adoptDestination the source object takes the destination's text.
    virtual bool moveFile(FPath* source, FPath* destination, bool adoptDestination);
    // The destination path on success (see the file system for who owns
    // it), else null. Here: the generic copy inside this file system,
    // never overwriting.
    virtual FPath* copyFile(FPath* source, FPath* destination, UProgressHook* progress, int32* error);
    virtual FNPath* browseForFolder(const char* title, FPath* folder);
    virtual FNPath* browseForExistingFolder(const char* title, FPath* folder);
    // Makes the folder and every missing parent.
    virtual bool createFolder(FPath* path);
    virtual bool setCurrentFolder(FPath* path);
    virtual bool getVolumeName(FPath* path, FString& name);
    virtual bool removeFolder(FPath* folder, bool recursive);
    // Either slot may be null. Here: true with nothing filled.
    virtual bool getFileDates(FPath* path, CmTime* modified, CmTime* created);
    virtual int64 getFileSize(FPath* path);
    virtual int64 getStreamSize(FStream* stream);
    // No file system gives this a meaning.
    virtual int32 reservedOperation();
    // Makes name usable as a file name in place; true when it had to
    // change. replacement 0 means '_'. Here: true, nothing changed.
    virtual bool makeValidFileName(FString& name, char replacement);
    // A new iterator owned by the caller, or null.
    virtual FFileIterator* newIterator(FPath* folder, bool resolveAliases);
    // Entries of the folder: files always, folders with countFolders, and
    // with recursive the entries inside its folders. totalSize (may be null,
    // set it to 0 first) grows by the size of every file counted.
    virtual int32 countEntries(FPath* folder, bool countFolders, bool recursive, int64* totalSize);
};

// Copies one file between any two file systems: data only, through streams
// opened with mode 5 (source) and 2 (destination). Fails when the source is
// missing, or the destination exists and overwrite is false. With a progress
// hook the copy reports "Copying File: " and the source's name, and can be
// cancelled. A failed or cancelled copy (a read error, a short write, a
// destination that would not close) removes the destination. Answers
// the destination path (borrowed: it is the caller's) or null.
FPath* copyFileBetween(FFileSystem* sourceSystem, FPath* source, FFileSystem* destinationSystem, FPath* destination,
                       UProgressHook* progress, bool overwrite, int32* error);
