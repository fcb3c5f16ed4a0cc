#pragma once
#include <memory>

#include "core/FTypes.h"

class FFileStream;
class FNPath;
class FStream;

// Replaces a file of the local disks whole: every file the user keeps
// (settings, presets and preset lists, program and bank files) is written
// through one. open() gives a stream on a temporary file in the same folder;
// commit() flushes and syncs it, renames it over the file and syncs the
// folder, so that a crash or power loss at any moment leaves the old file or
// the new one whole. A write that failed, a full disk or a refused rename
// leave the old file as it was, and commit() says so. keepBackup() keeps the
// old content under a second name for the time of the replace (a hard link,
// or the file itself moved there), never a truncated copy. Usually on the
// stack; one thread.
//
//   FNFileReplacement replacement(path);
//   if (FStream* stream = replacement.open())
//       saved = replacement.commit(writeTo(stream));
class FNFileReplacement
{
public:
    explicit FNFileReplacement(FNPath& target);
    FNFileReplacement(const FNFileReplacement&) = delete;
    FNFileReplacement& operator=(const FNFileReplacement&) = delete;
    // Abandons what was not committed: the temporary file goes.
    ~FNFileReplacement();

    // Makes the folder when missing, then the temporary file; the stream
    // belongs to this object and lives until commit. Null on failure, with
    // the errno value in error.
    FStream* open(int32* error = nullptr);
    // Before commit: the present file, when there is one, also goes by the
    // backup's name (a file there is replaced). False when that failed.
    bool keepBackup(FNPath& backup);
    // written: whether everything was written. True when the file now holds
    // the new content; a backup then stays for the caller to remove.
    // Otherwise the temporary file goes, the file stays as it was, and the
    // backup made for this replace goes again (moved back, when it was the
    // file itself).
    bool commit(bool written);

private:
    struct State;
    FNPath& target;
    std::unique_ptr<State> state;
};
