#include "io/FFileSystem.h"

#include <memory>

#include "frame/UTranslatableString.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FFileIterator.h"
#include "io/FPath.h"
#include "io/FStream.h"
#include "io/IFileSystem.h"

CM_REGISTER_ABSTRACT_CLASS(FFileSystem, CmObject, 0);

constinit const FUID IFileSystem::iid(0xE75C4FCC, 0x3E32494D, 0x85F22763, 0x851CEED4);
constinit const FUID IFileSystem2::iid(0xA1EBF758, 0x29F542BB, 0x8C3F6165, 0xA2284D4B);
constinit const FUID IFileIterator::iid(0x0E02C7B9, 0xED1D4612, 0xAEFCDB68, 0x382D04ED);

namespace {

UTranslatableString kTextCopyingFile("Copying File: ");

constexpr int64 kCopyBlockSize = 65536;
constexpr int64 kLargestProgressValue = 0x7FFFFFFF;

// Open modes of the generic copy: the source may be a URL, the destination
// is opened for update so that closing it announces the change.
constexpr int32 kCopySourceMode = 5;
constexpr int32 kCopyDestinationMode = 2;

}  // namespace

CmObject* FFileSystem::clone() const
{
    return new FFileSystem(*this);
}

FStream* FFileSystem::openForWrite(FPath*, int32, int32*)
{
    return nullptr;
}

FStream* FFileSystem::openForRead(FPath*, int32, int32*)
{
    return nullptr;
}

bool FFileSystem::closeStream(FStream*)
{
    return false;
}

bool FFileSystem::removeFile(FPath*)
{
    return false;
}

bool FFileSystem::fileExists(FPath*)
{
    return false;
}

bool FFileSystem::renameFile(FPath*, const char*)
{
    return false;
}

bool FFileSystem::moveFile(FPath*, FPath*, bool)
{
    return false;
}

FPath* FFileSystem::copyFile(FPath* source, FPath* destination, UProgressHook* progress, int32* error)
{
    return copyFileBetween(this, source, this, destination, progress, false, error);
}

FNPath* FFileSystem::browseForFolder(const char*, FPath*)
{
    return nullptr;
}

FNPath* FFileSystem::browseForExistingFolder(const char*, FPath*)
{
    return nullptr;
}

bool FFileSystem::createFolder(FPath*)
{
    return false;
}

bool FFileSystem::setCurrentFolder(FPath*)
{
    return false;
}

bool FFileSystem::getVolumeName(FPath*, FString&)
{
    return false;
}

bool FFileSystem::removeFolder(FPath*, bool)
{
    return false;
}

bool FFileSystem::getFileDates(FPath*, CmTime*, CmTime*)
{
    return true;
}

int64 FFileSystem::getFileSize(FPath*)
{
    return 0;
}

int64 FFileSystem::getStreamSize(FStream*)
{
    return 0;
}

int32 FFileSystem::reservedOperation()
{
    return 0;
}

bool FFileSystem::makeValidFileName(FString&, char)
{
    return true;
}

FFileIterator* FFileSystem::newIterator(FPath*, bool)
{
    return nullptr;
}

int32 FFileSystem::countEntries(FPath* folder, bool countFolders, bool recursive, int64* totalSize)
{
    FFileIterator* iterator = newIterator(folder, true);
    if (!iterator)
        return 0;
    int32 count = 0;
    iterator->reset();
    while (FPath* entry = iterator->next()) {
        if (entry->isFolder()) {
            if (countFolders)
                ++count;
            // The entry stays valid while the inner walk runs: this
            // iterator does not move until it returns.
            if (recursive)
                count += countEntries(entry, countFolders, true, totalSize);
        } else {
            ++count;
            if (totalSize)
                *totalSize += getFileSize(entry);
        }
    }
    iterator->release();
    return count;
}

// ---- the generic copy -----------------------------------------------------------------

namespace {

enum class CopyOutcome
{
    Done,
    Failed,
    Canceled,
};

// Reports the copy to a hook: the range scaled so every value fits 32 bits,
// and a cancel flag of its own lent to a hook that has none.
class CopyProgress
{
public:
    CopyProgress(UProgressHook* hook, int64 size, const FPath& source) : progress(hook)
    {
        steps = progress->getStep();
        if (steps < 1)
            steps = 1;
        if (size > kLargestProgressValue && steps == 1)
            steps = size / kLargestProgressValue + 1;
        if (!progress->getCancelFlag())
            progress->setCancelFlag(&localCancel);
        progress->begin();
        progress->setMin(0);
        progress->setMax(static_cast<int32>(size / steps));
        progress->setValue(0);
        FString text(kTextCopyingFile.getText());
        text.appendString(source.getName());
        progress->setText(text.text());
    }

    ~CopyProgress()
    {
        // A flag the caller set stays; only the lent one is taken back.
        if (progress->getCancelFlag() == &localCancel)
            progress->setCancelFlag(nullptr);
        progress->end();
    }

    CopyProgress(const CopyProgress&) = delete;
    CopyProgress& operator=(const CopyProgress&) = delete;

    // False when the user cancelled.
    bool advance(int64 count)
    {
        total += count;
        progress->setValue(static_cast<int32>(total / steps));
        return !progress->isCanceled();
    }

private:
    UProgressHook* progress;
    int64 steps = 1;
    int64 total = 0;
    bool localCancel = false;
};

CopyOutcome copyData(FStream* from, FStream* to, CopyProgress* progress)
{
    std::unique_ptr<char[]> buffer(new char[kCopyBlockSize]);
    for (;;) {
        const int64 count = from->readRaw(buffer.get(), kCopyBlockSize);
        // A failed read is no end of file: the copy would look complete
        // while data is missing.
        if (count < 0)
            return CopyOutcome::Failed;
        if (count == 0)
            return CopyOutcome::Done;
        if (to->writeRaw(buffer.get(), count) != count)
            return CopyOutcome::Failed;
        if (progress && !progress->advance(count))
            return CopyOutcome::Canceled;
    }
}

}  // namespace

FPath* copyFileBetween(FFileSystem* sourceSystem, FPath* source, FFileSystem* destinationSystem, FPath* destination,
                       UProgressHook* progress, bool overwrite, int32* error)
{
    if (!sourceSystem || !destinationSystem || !source || !destination)
        return nullptr;
    if (!sourceSystem->fileExists(source))
        return nullptr;
    if (!overwrite && destinationSystem->fileExists(destination))
        return nullptr;

    int64 size = 0;
    if (progress) {
        size = sourceSystem->getFileSize(source);
        if (size <= 0)
            progress = nullptr;
    }

    FStream* from = sourceSystem->openForRead(source, kCopySourceMode, error);
    if (!from)
        return nullptr;
    FStream* to = destinationSystem->openForWrite(destination, kCopyDestinationMode, error);
    if (!to) {
        sourceSystem->closeStream(from);
        return nullptr;
    }

    CopyOutcome outcome;
    {
        std::unique_ptr<CopyProgress> reporter(progress ? new CopyProgress(progress, size, *source) : nullptr);
        outcome = copyData(from, to, reporter.get());
    }

    sourceSystem->closeStream(from);
    // Closing writes out what is still buffered: a failure there loses data.
    if (!destinationSystem->closeStream(to) && outcome == CopyOutcome::Done)
        outcome = CopyOutcome::Failed;
    if (outcome != CopyOutcome::Done) {
        destinationSystem->removeFile(destination);
        return nullptr;
    }
    return destination;
}
