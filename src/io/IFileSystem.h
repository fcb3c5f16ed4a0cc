#pragma once
#include "core/FUnknown.h"
#include "io/IPath.h"

class IBStream;
class IList;

// The native file system as components reach it (through FHostClasses or a
// query of the file system's face). Paths and streams travel as FUnknown
// pointers: a path must be a framework native path ("FNPath"), a stream a
// framework stream ("FStream"). Results: 0 success (or "yes"), 1 failure (or
// "no"), 2 invalid argument. Paths handed out through IPath** are new native
// paths owned by the caller (release them). Any thread that may use the
// file system; the browse methods belong on the main thread.
class IFileSystem : public FUnknown
{
public:
    virtual int32 openWrite(FUnknown* path, int32 mode, IBStream** stream) = 0;
    virtual int32 openRead(FUnknown* path, int32 mode, IBStream** stream) = 0;
    virtual int32 close(FUnknown* stream) = 0;
    virtual int32 remove(FUnknown* path) = 0;
    virtual int32 exists(FUnknown* path, bool* result) = 0;
    virtual int32 rename(FUnknown* path, const char* newName) = 0;
    virtual int32 move(FUnknown* source, FUnknown* destination, bool adoptDestination) = 0;
    // Changes the text in place (it never grows); 0 when it had to change.
    virtual int32 validateName(char* name) = 0;
    virtual int32 createPath(const char* text, IPath** path) = 0;
    virtual int32 browseFile(bool save, const char* title, const PathFileTypeInfo* type, IPath** path) = 0;
    virtual int32 existsFolder(FUnknown* path) = 0;
    virtual int32 makeFolder(FUnknown* path) = 0;
    virtual int32 getFlags(FUnknown* path, int32* flags) = 0;
    virtual int32 browseFolder(bool allowCreate, const char* title, FUnknown* initialFolder, IPath** path) = 0;
    // which 0: creation time, 1: modification time, written into a CmTime.
    virtual int32 getFileTime(FUnknown* path, int32 which, FUnknown* time) = 0;

    static const FUID iid;

protected:
    ~IFileSystem() = default;
};

class IFileSystem2 : public IFileSystem
{
public:
    // types: count records of 76 bytes each. flags 0x04 save, 0x02 open one,
    // else open several.
    virtual int32 browseFiles(const char* title, const PathFileTypeInfo* types, int32 count, int16 defaultTypeIndex,
                              FUnknown* initialFolder, int32 flags, IList** result) = 0;

    static const FUID iid;

protected:
    ~IFileSystem2() = default;
};

// One folder's entries for components: open a native folder, then getNext
// until null. The path handed out is borrowed and valid until the next call.
class IFileIterator : public FUnknown
{
public:
    virtual int32 open(FUnknown* folder, bool resolveAliases) = 0;
    virtual IPath* getNext() = 0;
    virtual int32 rewind() = 0;

    static const FUID iid;

protected:
    ~IFileIterator() = default;
};
