#include "io/FNFileReplacement.h"

#include <cerrno>

#include "io/FFileStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/files/FileDescriptors.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileReplacement.h"

namespace platform = tw::platform;

struct FNFileReplacement::State
{
    platform::FileReplacement files;
    FFileStream* stream = nullptr;
    std::string backup;
    platform::BackupResult backupResult = platform::BackupResult::NoFile;

    // Closes the stream after writing out and syncing what it holds; false
    // when any of it failed.
    bool finishStream()
    {
        stream->flush();
        bool ok = !stream->hasError();
        ok = platform::syncDescriptor(platform::descriptorOfFile(stream->getFile())) && ok;
        ok = stream->close() && ok;
        stream->release();
        stream = nullptr;
        return ok;
    }

    void undoBackup()
    {
        if (backupResult == platform::BackupResult::Linked)
            platform::removeFile(backup.c_str());
        else if (backupResult == platform::BackupResult::Moved)
            platform::renameItem(backup.c_str(), files.target.c_str());
        backupResult = platform::BackupResult::NoFile;
    }
};

FNFileReplacement::FNFileReplacement(FNPath& target) : target(target), state(std::make_unique<State>()) {}

FNFileReplacement::~FNFileReplacement()
{
    if (state->stream) {
        state->stream->close();
        state->stream->release();
        state->stream = nullptr;
        platform::abandonReplacement(state->files);
        state->undoBackup();
    }
}

FStream* FNFileReplacement::open(int32* error)
{
    if (state->stream)
        return state->stream;
    FNFileSystem* files = FNFileSystem::getInstance();
    char posix[FNPath::kPosixBufferSize];
    int32 failure = 0;
    if (!target.getPosixPath(posix, sizeof posix))
        failure = ENAMETOOLONG;
    else if (!files->createFolder(&target))
        failure = errno != 0 ? errno : ENOENT;
    int32 descriptor = -1;
    if (failure == 0) {
        descriptor = platform::createReplacement(posix, state->files);
        if (descriptor < 0)
            failure = errno;
    }
    std::FILE* file = descriptor >= 0 ? platform::fileForWriting(descriptor) : nullptr;
    if (descriptor >= 0 && !file) {
        failure = errno;
        platform::closeDescriptor(descriptor);
        platform::abandonReplacement(state->files);
    }
    if (!file) {
        if (error)
            *error = failure;
        return nullptr;
    }
    if (const uint32 creator = files->getCreatorCode(); creator != FNFileSystem::kNoCreator) {
        uint32 type = target.getFileType().getMacType();
        // The codes are a courtesy to other tools: a file system that cannot
        // keep them does not make the file unusable.
        platform::setTypeAndCreator(state->files.temporary.c_str(), type != 0 ? type : FNFileSystem::kNoCreator,
                                    creator);
    }
    state->stream = new FFileStream(0);
    state->stream->setFile(file);
    state->stream->setFileType(target.getFileType());
    return state->stream;
}

bool FNFileReplacement::keepBackup(FNPath& backup)
{
    char posix[FNPath::kPosixBufferSize];
    if (!state->stream || !backup.getPosixPath(posix, sizeof posix))
        return false;
    state->backup = posix;
    state->backupResult = platform::keepBackup(state->files, posix);
    return state->backupResult != platform::BackupResult::Failed;
}

bool FNFileReplacement::commit(bool written)
{
    if (!state->stream)
        return false;
    const bool closed = state->finishStream();
    if (!written || !closed || !platform::commitReplacement(state->files)) {
        const int savedError = errno;
        platform::abandonReplacement(state->files);
        state->undoBackup();
        errno = savedError;
        return false;
    }
    FNFileSystem::getInstance()->notifyPathChanged(FNFileSystem::kPathCreated, &target);
    return true;
}
