/*
 * Supplies the behaviour that concrete archives share: the short read and write forms forward to
 * the virtual two-argument forms with remembering on, while the first error recorded is the one
 * kept. Separately, it holds a process-wide list of callbacks.
 */
#include "archive/FArchive.h"

#include <vector>

#include "io/FStream.h"

FArchive::FArchive(FStream* stream, bool writing) : stream(stream), writing(writing) {}

FArchive::~FArchive() = default;

CmObject* FArchive::readObject(const char* className)
{
    return readObject(className, true);
}

bool FArchive::writeObject(CmObject* object)
{
    return writeObject(object, true);
}

int32 FArchive::getVersion()
{
    return version;
}

int32 FArchive::findWrittenObject(CmObject*)
{
    return 0;
}

bool FArchive::addObjectReference(CmObject*)
{
    return false;
}

int32 FArchive::getError()
{
    // The stream is asked only while no error is recorded, so a later stream failure cannot hide
    // an earlier cause.
    if (error == kNoError && stream && !stream->isOk())
        error = kStreamFailed;
    return error;
}

bool FArchive::isClassAllowed(const char* className) const
{
    if (!className)
        return false;
    return !classFilter || classFilter(className);
}

void FArchive::setError(int32 code)
{
    if (error == kNoError)
        error = code;
}

namespace {

std::vector<FArchiveCallback>& archiveCallbacks()
{
    // A function-local static is built on first use, so callbacks can be added even during static
    // initialisation.
    static std::vector<FArchiveCallback> callbacks;
    return callbacks;
}

}  // namespace

void addArchiveCallback(FArchiveCallback callback)
{
    if (callback)
        archiveCallbacks().push_back(callback);
}

void runArchiveCallbacks()
{
    for (FArchiveCallback callback : archiveCallbacks())
        callback();
}
