#pragma once
#include "core/CmObject.h"

class FPath;

// One change in the file system, the payload ("change") of the message
// "PathChanged" that a file system posts to the monitor. The kind is the
// reporting file system's number (the native one uses kCreated, kRemoved,
// kRenamed); the root is the watched path the change is reported against
// (the native file system always gives "/"); path and oldPath are the changed
// entry and, for a rename, its former path, either may be null.
// Built on any thread, then handed over with the message and read on the
// main thread only.
class FileSystemChange : public CmObject
{
    CM_CLASS(FileSystemChange, CmObject)

public:
    static constexpr int32 kCreated = 1;
    static constexpr int32 kRemoved = 2;
    static constexpr int32 kRenamed = 4;

    // Takes a reference to root and takes over the caller's references to
    // path and oldPath.
    FileSystemChange(int32 kind, FPath* root, FPath* path, FPath* oldPath);
    // Shares the three paths, each with a reference of its own.
    FileSystemChange(const FileSystemChange& other);
    ~FileSystemChange() override;
    FileSystemChange& operator=(const FileSystemChange&) = delete;

    int32 getKind() const { return kind; }
    FPath* getRoot() const { return root; }
    FPath* getPath() const { return path; }
    FPath* getOldPath() const { return oldPath; }

private:
    int32 kind = 0;
    FPath* root = nullptr;
    FPath* path = nullptr;
    FPath* oldPath = nullptr;
};
