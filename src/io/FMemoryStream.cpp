#include "io/FMemoryStream.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FHostClasses.h"

constinit const FUID IMemoryStream::iid(0x0E7533ED, 0x80DA4E2B, 0x9DC36529, 0xC304A5DF);

CM_REGISTER_CLASS(FMemoryStream, FStream, 0);

namespace {

// Components ask the host for IMemoryStream and get a new, empty, owning stream.
FUnknown* createMemoryStreamForComponent()
{
    return static_cast<IMemoryStream*>(new FMemoryStream);
}

void offerMemoryStream()
{
    FHostClasses::addClass(IMemoryStream::iid, createMemoryStreamForComponent);
}

const bool memoryStreamOffered = (addStartupFunction(offerMemoryStream), true);

// Blocks are allocated with a 32-bit length.
constexpr int64 kLargestBlock = int64(UINT32_MAX) - FMemoryStream::kGrowStep;

// First chunk of content read from outside; later chunks double, so memory
// follows the bytes that really arrive.
constexpr int64 kFirstReadChunk = 64 * 1024;

}  // namespace

FMemoryStream::FMemoryStream(void* block, int32 size)
    : data(static_cast<uint8*>(block)), capacity(std::max(size, 0)), size(std::max(size, 0)), owned(false)
{
}

FMemoryStream::FMemoryStream(const FMemoryStream& other) : IBStream(), FStream(other), IMemoryStream()
{
    if (other.data && other.size > 0)
        writeRaw(other.data, other.size);
}

FMemoryStream& FMemoryStream::operator=(const FMemoryStream& other)
{
    if (this == &other)
        return *this;
    freeBlock();
    reset();
    error = false;
    byteOrder = other.byteOrder;
    if (other.data && other.size > 0)
        writeRaw(other.data, other.size);
    return *this;
}

FMemoryStream::~FMemoryStream()
{
    freeBlock();
}

CmObject* FMemoryStream::clone() const
{
    return new FMemoryStream(*this);
}

int32 FMemoryStream::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IMemoryStream::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMemoryStream*>(this);
        return 0;
    }
    return FStream::queryInterface(iid, obj);
}

int32 FMemoryStream::addRef()
{
    return FStream::addRef();
}

int32 FMemoryStream::release()
{
    return FStream::release();
}

void FMemoryStream::freeBlock()
{
    if (owned)
        std::free(data);
    data = nullptr;
}

void FMemoryStream::reset()
{
    data = nullptr;
    capacity = 0;
    size = 0;
    position = 0;
    owned = true;
}

void FMemoryStream::take(FMemoryStream& other)
{
    if (this == &other)
        return;
    freeBlock();
    data = other.data;
    capacity = other.capacity;
    size = other.size;
    position = other.position;
    owned = other.owned;
    error = other.error;
    byteOrder = other.byteOrder;
    other.reset();
    other.error = false;
}

void FMemoryStream::setSize(int64 n)
{
    if (n <= 0) {
        freeBlock();
        capacity = 0;
        size = 0;
        position = 0;
        return;
    }
    if (n > kLargestBlock) {
        error = true;
        return;
    }
    const int64 wanted = std::max(capacity, n);
    const int64 rounded = ((wanted - 1) / kGrowStep) * kGrowStep + kGrowStep;
    if (rounded != capacity) {
        if (data && !owned) {
            error = true;
            return;
        }
        // On failure the old block and its content stay: the error flag tells
        // the caller, and nothing written so far is lost.
        auto* grown = static_cast<uint8*>(std::realloc(data, static_cast<size_t>(rounded)));
        if (!grown) {
            error = true;
            return;
        }
        data = grown;
        capacity = rounded;
        owned = true;
    }
    // Content that was never written reads as zeros, not as old heap bytes.
    if (n > size)
        std::memset(data + size, 0, static_cast<size_t>(n - size));
    size = n;
}

bool FMemoryStream::reserve(int64 bytes)
{
    if (bytes <= capacity)
        return true;
    if ((data && !owned) || bytes > kLargestBlock)
        return false;
    const int64 rounded = ((bytes - 1) / kGrowStep) * kGrowStep + kGrowStep;
    auto* grown = static_cast<uint8*>(std::realloc(data, static_cast<size_t>(rounded)));
    if (!grown)
        return false;
    data = grown;
    capacity = rounded;
    owned = true;
    return true;
}

void FMemoryStream::reserveFor(FStream* stream, int64 count)
{
    if (!stream || count <= 0 || !stream->isKindOf("FMemoryStream"))
        return;
    auto* memory = static_cast<FMemoryStream*>(stream);
    int64 end = 0;
    if (!__builtin_add_overflow(std::max<int64>(memory->position, 0), count, &end))
        memory->reserve(end);
}

bool FMemoryStream::trim()
{
    if (!owned)
        return false;
    if (capacity == size)
        return true;
    if (size == 0) {
        freeBlock();
        capacity = 0;
        return true;
    }
    if (auto* fitted = static_cast<uint8*>(std::realloc(data, static_cast<size_t>(size))))
        data = fitted;
    capacity = size;
    return true;
}

bool FMemoryStream::truncate()
{
    // A position outside the content would make the size point past the block.
    if (position >= 0 && position < size)
        size = position;
    return trim();
}

bool FMemoryStream::copyTo(FStream* destination)
{
    if (!destination)
        return false;
    if (position != 0)
        rewind();
    if (!data || size == 0)
        return true;
    return destination->writeRaw(data, size) == size;
}

int64 FMemoryStream::readRaw(void* buffer, int64 count)
{
    if (!data || position < 0 || !buffer || count <= 0)
        return 0;
    if (position >= size) {
        position = size;
        return 0;
    }
    const int64 n = std::min(count, size - position);
    std::memcpy(buffer, data + position, static_cast<size_t>(n));
    position += n;
    return n;
}

int64 FMemoryStream::writeRaw(const void* buffer, int64 count)
{
    if (error || !buffer || count <= 0 || position < 0)
        return 0;
    int64 end = 0;
    if (__builtin_add_overflow(position, count, &end))
        return 0;
    if (end > size) {
        if (end <= capacity) {
            if (position > size)
                std::memset(data + size, 0, static_cast<size_t>(position - size));
            size = end;
        } else {
            // Sequential writes grow the block geometrically, so filling a
            // large stream in small pieces costs linear time, not quadratic;
            // when the doubled block is refused, setSize tries the exact end.
            if (owned || !data)
                reserve(std::max(end, std::min(capacity * 2, kLargestBlock)));
            setSize(end);
            if (error || capacity < end || !data)
                return 0;
        }
    }
    std::memcpy(data + position, buffer, static_cast<size_t>(count));
    position = end;
    return count;
}

int64 FMemoryStream::seek(int64 offset, int32 mode)
{
    int64 target = 0;
    switch (mode) {
    case kSeekSet:
        position = offset;
        break;
    case kSeekCurrent:
        if (!__builtin_add_overflow(position, offset, &target))
            position = target;
        break;
    case kSeekEnd:
        if (!__builtin_add_overflow(size, offset, &target))
            position = std::min(target, size);
        break;
    default:
        break;
    }
    return position;
}

bool FMemoryStream::writeToStream(FStreamer& target) const
{
    const int64 stored = data ? size : 0;
    if (stored > INT32_MAX)
        return false;
    const bool sizeWritten = target.writeInt32(static_cast<int32>(stored));
    if (stored == 0)
        return sizeWritten;
    return sizeWritten && target.writeRaw(data, stored) == stored;
}

bool FMemoryStream::readFromStream(FStream& source)
{
    int32 stored = 0;
    if (!source.readInt32(stored))
        return false;
    if (stored == 0)
        return true;
    if (stored < 0)
        return false;

    if (data && !owned) {
        // A view keeps its caller's memory: it can only take what fits.
        setSize(stored);
        if (size != stored)
            return false;
        position = 0;
        const bool complete = source.readFully(data, stored) == stored;
        position = 0;
        return complete;
    }

    size = 0;
    position = 0;
    int64 done = 0;
    while (done < stored) {
        const int64 chunk = std::min<int64>(stored - done, std::max(done, kFirstReadChunk));
        setSize(done + chunk);
        if (size != done + chunk || source.readFully(data + done, chunk) != chunk) {
            setSize(0);
            return false;
        }
        done += chunk;
    }
    position = 0;
    return true;
}

// The archive form is the stored form on the archive's stream. A stream can
// not be read from itself: that would copy its block over its own content.
bool FMemoryStream::readArchive(FArchive& archive)
{
    FStream* source = archive.getStream();
    if (!source || source == this || !readFromStream(*source)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    return archive.getError() == FArchive::kNoError;
}

bool FMemoryStream::writeArchive(FArchive& archive)
{
    FStream* target = archive.getStream();
    if (!target || target == this) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!writeToStream(*target))
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}

// "Data" points at the block instead of copying it, so the set sees later
// changes and must not outlive the block (a growth that moves it, or the
// stream's end, leaves the set pointing at freed memory).
bool FMemoryStream::storeAttributes(FAttributes& attributes)
{
    if (size > INT32_MAX)
        return false;
    return attributes.setBinary("Data", data, data ? static_cast<int32>(size) : 0, false);
}

bool FMemoryStream::restoreAttributes(FAttributes& attributes)
{
    const int32 stored = attributes.getBinarySize("Data");
    const void* source = attributes.getBinaryData("Data");
    setSize(stored);
    if (stored == 0)
        return true;
    if (size != stored)
        return false;
    rewind();
    // Restoring from a set that points at this very block finds the content
    // in place already.
    return source == data || attributes.getBinary("Data", data, stored);
}
