#pragma once
#include <cstdio>
#include <string>

#include "core/FTypes.h"

namespace tw::platform {

// The system calls of replacing a file whole, so that a crash or a power
// loss at any moment leaves the old content or the new one, never a part of
// either: the new content goes to a temporary file beside the file, which is
// synced, renamed over the file, and the folder synced. Paths are UTF-8;
// failures answer false (or -1) and leave errno telling why. Any thread, one
// replacement at a time per record.

struct FileReplacement
{
    std::string target;     // the file replaced; a symbolic link is followed to it
    std::string temporary;  // the new content until it is renamed over target
};

// Creates the temporary file, empty, in target's folder (which must exist),
// hidden by a leading dot and named with this process's id; it gets
// target's permission bits when target exists, else 0666 less the umask,
// and stays locked until its descriptor is closed. Answers its descriptor,
// opened for writing and closed on exec, or -1. First it removes the
// temporary files that saves killed half-way left in the folder: those
// whose process is gone (or that lay untouched for long) and that no one
// holds locked.
int32 createReplacement(const char* target, FileReplacement& replacement);
// A buffered standard file over the descriptor, for writing; it takes the
// descriptor over. Null on failure (the descriptor then stays open).
std::FILE* fileForWriting(int32 descriptor);
// Returns once the file's data and size are on the disk.
bool syncDescriptor(int32 descriptor);

enum class BackupResult
{
    NoFile,  // target does not exist: nothing to keep
    Linked,  // backup is a second name of target's present file
    Moved,   // the file system has no links: target itself was renamed to backup
    Failed,
};
// Keeps target's present content under the backup path (a file there is
// replaced) without copying or truncating anything.
BackupResult keepBackup(const FileReplacement& replacement, const char* backup);
// Renames the temporary file over target, then syncs the folder so that the
// rename itself survives a crash.
bool commitReplacement(const FileReplacement& replacement);
// Removes the temporary file.
void abandonReplacement(const FileReplacement& replacement);

}  // namespace tw::platform
