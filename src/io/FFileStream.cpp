/*
 * Reads and writes a system file through either a stdio file or a raw descriptor, whichever the
 * shared OpenFile record holds. Clones share that record, and with it the file position and the
 * last transfer direction, while each stream keeps its own error code and progress pointer.
 * Transfers pass admitTransfer first; stdio ones then pass prepareTransfer. The first system error
 * is kept until clearError, so a caller can check once after many transfers.
 */
#include "io/FFileStream.h"

#include <cerrno>
#include <cstring>

#include "frame/UTranslatableString.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FNPath.h"
#include "io/FileError.h"
#include "platform/files/FileDescriptors.h"

using tw::platform::SeekFrom;

CM_REGISTER_CLASS(FFileStream, FStream, 0);

UTranslatableString kTextBytes("Bytes");
UTranslatableString kTextKilobytes("KB");
UTranslatableString kTextMegabytes("MB");
UTranslatableString kTextGigabytes("GB");

namespace {

SeekFrom seekFromMode(int32 mode)
{
    if (mode == FStreamer::kSeekCurrent)
        return SeekFrom::Current;
    if (mode == FStreamer::kSeekEnd)
        return SeekFrom::End;
    // Any mode other than current or end counts as from the start.
    return SeekFrom::Start;
}

// Progress values are 32-bit and wrap on long files rather than overflow.
int32 wrappingAdd(int32 value, int64 amount)
{
    // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 plus 1 becomes
    // -2147483648.
    return static_cast<int32>(static_cast<uint32>(value) + static_cast<uint32>(amount));
}

// errno as left by the failed call; never 0, so the failure is recorded.
int32 lastSystemError()
{
    return errno != 0 ? errno : EIO;
}

}  // namespace

FFileStream::OpenFile::~OpenFile()
{
    close();
}

bool FFileStream::OpenFile::close()
{
    bool closed = true;
    if (descriptor >= 0) {
        closed = tw::platform::closeDescriptor(descriptor);
        descriptor = -1;
    }
    if (file) {
        // fclose stands before the && so that it runs even when closing the descriptor failed.
        // Both fields are cleared by then or just after, so a second close does nothing and
        // answers true.
        closed = std::fclose(file) == 0 && closed;
        file = nullptr;
    }
    lastOperation = kNoOperation;
    return closed;
}

FFileStream::FFileStream(int32 mode) : mode(mode) {}

// The copy joins the same open file instead of opening the path again, so a seek through one
// stream moves the other. The error code is copied once and then goes its own way.
FFileStream::FFileStream(const FFileStream& other)
    : IBStream(),
      FStream(other),
      path(other.path),
      mode(other.mode),
      error(other.error),
      handle(other.handle),
      progress(other.progress)
{
    if (path)
        path->addRef();
}

FFileStream::~FFileStream()
{
    close();
    if (path)
        path->release();
}

CmObject* FFileStream::clone() const
{
    return new FFileStream(*this);
}

// Takes the file over: it is closed when the last stream sharing it lets go. Null just leaves this
// stream closed.
void FFileStream::setFile(std::FILE* file)
{
    close();
    if (!file)
        return;
    handle = std::make_shared<OpenFile>();
    handle->file = file;
}

void FFileStream::setDescriptor(int32 descriptor)
{
    close();
    // 0 is a valid descriptor; only negative values mean none.
    if (descriptor < 0)
        return;
    handle = std::make_shared<OpenFile>();
    handle->descriptor = descriptor;
}

bool FFileStream::close()
{
    if (!handle)
        return true;
    // Clones still using the file keep it open; the last holder closes it.
    const bool closed = handle.use_count() == 1 ? handle->close() : true;
    handle.reset();
    return closed;
}

bool FFileStream::isOpen() const
{
    return handle && (handle->file || handle->descriptor >= 0);
}

// Needs a progress hook; callers test for one first.
void FFileStream::advanceProgress(int64 size)
{
    progress->setValue(wrappingAdd(progress->getValue(), size));
}

// stdio requires a repositioning between a write and a read (or a read and a
// write) on an update stream; seeking to where it stands is enough.
bool FFileStream::prepareTransfer(int32 direction)
{
    OpenFile& open = *handle;
    // The direction is kept in the shared record, so a write through one clone followed by a read
    // through another is also caught.
    if (open.lastOperation != kNoOperation && open.lastOperation != direction) {
        const int64 position = tw::platform::tellFile(open.file);
        if (position < 0 || !tw::platform::seekFile(open.file, position, SeekFrom::Start)) {
            setError(lastSystemError());
            return false;
        }
    }
    open.lastOperation = direction;
    return true;
}

// Refuses bad arguments and cancelled transfers; counts the bytes asked for.
bool FFileStream::admitTransfer(const void* buffer, int64 size)
{
    // A null buffer is accepted only for an empty transfer.
    if (size < 0 || (!buffer && size > 0))
        return false;
    if (progress) {
        if (progress->isCanceled())
            return false;
        advanceProgress(size);
    }
    return true;
}

int64 FFileStream::readRaw(void* buffer, int64 size)
{
    if (!admitTransfer(buffer, size))
        return -1;
    // A closed stream transfers 0 bytes, while a refused or failed read answers -1.
    if (!isOpen())
        return 0;
    if (handle->descriptor >= 0) {
        const int64 got = tw::platform::readDescriptor(handle->descriptor, buffer, size);
        if (got < 0)
            setError(lastSystemError());
        return got;
    }
    if (!prepareTransfer(kRead))
        return -1;
    // Cleared so that an old errno is not taken for this call's; if fread flags an error without
    // setting it, EIO is recorded.
    errno = 0;
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), handle->file);
    // A short read is the end of the file unless stdio flagged an error; a
    // failure must not pass for the end, or copies would report success.
    if (got < static_cast<size_t>(size) && std::ferror(handle->file)) {
        setError(lastSystemError());
        // Bytes that arrived before the error are not reported.
        return -1;
    }
    return static_cast<int64>(got);
}

int64 FFileStream::writeRaw(const void* buffer, int64 size)
{
    if (!admitTransfer(buffer, size))
        return -1;
    if (!isOpen())
        return 0;
    if (handle->descriptor >= 0) {
        const int64 put = tw::platform::writeDescriptor(handle->descriptor, buffer, size);
        if (put < 0)
            setError(lastSystemError());
        return put;
    }
    if (!prepareTransfer(kWrite))
        return -1;
    errno = 0;
    const size_t put = std::fwrite(buffer, 1, static_cast<size_t>(size), handle->file);
    // Unlike a read, a failed stdio write still answers the number of bytes taken, so callers must
    // compare it with size or check the error. The stdio flag stays set after a failure until it
    // is cleared.
    if (std::ferror(handle->file))
        setError(lastSystemError());
    return static_cast<int64>(put);
}

int64 FFileStream::seek(int64 position, int32 seekMode)
{
    if (seekMode != kSeekCurrent && seekMode != kSeekEnd)
        seekMode = kSeekSet;
    // Progress moves before the seek is tried and also when it then fails. A seek from the end
    // leaves it alone, as the target position is not known here.
    if (progress) {
        if (seekMode == kSeekSet)
            progress->setValue(static_cast<int32>(position));
        else if (seekMode == kSeekCurrent)
            advanceProgress(position);
    }
    if (!handle)
        return -1;
    if (handle->descriptor >= 0)
        return tw::platform::seekDescriptor(handle->descriptor, position, seekFromMode(seekMode));
    if (!handle->file)
        return -1;
    // A repositioning is what stdio wants between directions, so either a read or a write may
    // follow.
    handle->lastOperation = kNoOperation;
    if (!tw::platform::seekFile(handle->file, position, seekFromMode(seekMode)))
        return -1;
    return tell();
}

int64 FFileStream::tell()
{
    if (!handle)
        return -1;
    // A descriptor's position is asked for by moving it 0 bytes from where it is.
    if (handle->descriptor >= 0)
        return tw::platform::seekDescriptor(handle->descriptor, 0, SeekFrom::Current);
    return tw::platform::tellFile(handle->file);
}

void FFileStream::rewind()
{
    if (progress)
        progress->setValue(0);
    if (!handle)
        return;
    if (handle->descriptor >= 0) {
        tw::platform::seekDescriptor(handle->descriptor, 0, SeekFrom::Start);
    } else if (handle->file) {
        // std::rewind also clears the stdio error and end flags; the recorded error code stays.
        std::rewind(handle->file);
        handle->lastOperation = kNoOperation;
    }
}

void FFileStream::flush()
{
    // A raw descriptor has no stdio buffer to write out.
    if (!handle || !handle->file)
        return;
    handle->lastOperation = kNoOperation;
    errno = 0;
    if (std::fflush(handle->file) != 0)
        setError(lastSystemError());
}

bool FFileStream::isEof()
{
    if (!handle)
        return true;
    // The two kinds answer at different moments. After reading exactly all 10 bytes of a file, a
    // descriptor is at its end at once, while stdio normally reports it only after a further read
    // finds nothing.
    if (handle->descriptor >= 0) {
        const int64 size = tw::platform::descriptorSize(handle->descriptor);
        return size >= 0 && tell() == size;
    }
    return !handle->file || std::feof(handle->file) != 0;
}

int64 FFileStream::getSize()
{
    if (!isOpen())
        return 0;
    // The size is found by moving to the end, so the position is saved first and restored
    // afterwards. Clones share that position and must not transfer in between.
    const int64 position = tell();
    if (position < 0)
        return -1;
    if (handle->descriptor >= 0) {
        const int64 size = tw::platform::seekDescriptor(handle->descriptor, 0, SeekFrom::End);
        tw::platform::seekDescriptor(handle->descriptor, position, SeekFrom::Start);
        return size;
    }
    handle->lastOperation = kNoOperation;
    int64 size = -1;
    if (tw::platform::seekFile(handle->file, 0, SeekFrom::End))
        size = tw::platform::tellFile(handle->file);
    // Runs even when the seek to the end failed, so the old position is restored in either case.
    tw::platform::seekFile(handle->file, position, SeekFrom::Start);
    return size;
}

bool FFileStream::truncate(int64 size)
{
    if (!isOpen() || size < 0)
        return false;
    if (handle->descriptor >= 0)
        return tw::platform::truncateDescriptor(handle->descriptor, size);
    // Bytes still in the stdio buffer would be written after the cut and
    // grow the file again; stale read-ahead would outlive it.
    flush();
    return tw::platform::truncateDescriptor(tw::platform::descriptorOfFile(handle->file), size);
}

void FFileStream::setError(int32 code)
{
    // Later errors are often results of the first, so the first one is kept; 0 never overwrites
    // it.
    if (code != 0 && error == 0)
        error = code;
}

void FFileStream::clearError()
{
    error = 0;
    // Without this the old stdio flag would make the next write record an error again, even if
    // that write succeeded.
    if (handle && handle->file)
        std::clearerr(handle->file);
}

int32 FFileStream::getError(bool native) const
{
    return native ? error : fileErrorFromPosix(error);
}

void FFileStream::getErrorText(FString& text) const
{
    text = getFileErrorText(error);
}

void FFileStream::printError(const char* prefix) const
{
    if (!isOpen())
        return;
    // With no error recorded, the text describes the current errno, which any call made since may
    // have changed.
    std::fprintf(stderr, "%s: %s\n", prefix ? prefix : "", std::strerror(error != 0 ? error : errno));
}

// Writes a size as readable text; the caller's array must hold kByteSizeTextSize characters, and
// longer text is cut.
void formatByteSize(double bytes, char* text)
{
    if (!text)
        return;
    // Written as a negation so that NaN lands here too and shows as 0, like negative sizes.
    // Exactly 1024 is still shown as whole bytes.
    if (!(bytes > 1024.0)) {
        const int32 whole = bytes > 0.0 ? static_cast<int32>(bytes) : 0;
        std::snprintf(text, kByteSizeTextSize, "%d %s", whole, kTextBytes.getText());
        return;
    }
    UTranslatableString* const units[] = {&kTextKilobytes, &kTextMegabytes, &kTextGigabytes};
    double value = bytes / 1024.0;
    int32 unit = 0;
    // 1536 bytes give 1.50 in KB, and 1048576 give 1024.00 in KB because the limit itself does not
    // move up. The unit stops at GB, so 5 * 1024^4 bytes show as 5120.00.
    while (value > 1024.0 && unit < 2) {
        value /= 1024.0;
        ++unit;
    }
    std::snprintf(text, kByteSizeTextSize, "%.2f %s", value, units[unit]->getText());
}
