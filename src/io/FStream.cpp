/*
 * Builds whole-stream operations on the raw calls a concrete stream supplies. The IBStream methods
 * check their arguments, call the 64-bit versions and turn the outcome into result codes, while
 * strings, copies, comparison and line reading use the raw or typed calls directly. They share the
 * stream's single position, so an operation starts where the last one stopped unless it rewinds
 * first, as a whole copy does with its source and the comparison with both streams. Nothing here
 * moves the position back after a failure.
 */
#include "io/FStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CmBuffer.h"

// constinit makes the compiler fill in the id, so it is ready even for code that runs during other
// static initialisation.
constinit const FUID IBStream::iid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

CM_REGISTER_ABSTRACT_CLASS(FStream, CmObject, 0);

namespace {

constexpr int64 kCopyBlock = 1024;

}  // namespace

// Repeats the raw read after a short one until size is reached or a read brings 0 bytes. A failure
// answers -1 even when earlier rounds delivered bytes, so that partial count is lost; a size of 0
// or less answers 0 without reading.
int64 FStream::readFully(void* buffer, int64 size)
{
    auto* bytes = static_cast<uint8*>(buffer);
    int64 total = 0;
    while (total < size) {
        const int64 got = readRaw(bytes + total, size - total);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool FStream::isA(const char* name) const
{
    return name && std::strcmp(name, "FStream") == 0;
}

// IBStream is a virtual base, which the most derived class constructs; it holds nothing to copy
// from other here and is simply default-constructed.
FStream::FStream(const FStream& other) : IBStream(), CmObject(other), FStreamer(other), contentType(other.contentType) {}

FStream::~FStream() = default;

int32 FStream::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IBStream::iid.equals(iid)) {
        // The reference is taken for the caller, who gives it back with release; the cast matters
        // because the IBStream part may lie at another address than the object.
        addRef();
        *obj = static_cast<IBStream*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FStream::addRef()
{
    return CmObject::addRef();
}

int32 FStream::release()
{
    return CmObject::release();
}

// ---- IBStream face ---------------------------------------------------------

int32 FStream::read(void* buffer, int32 count, int32* bytesRead)
{
    if (count < 0 || (!buffer && count > 0))
        return 2;
    const int64 got = readRaw(buffer, count);
    // The end, a failure and a read of no bytes all answer 1 and leave bytesRead as it was, so a
    // caller that relies on the count sets it to 0 first.
    if (got <= 0)
        return 1;
    if (bytesRead)
        *bytesRead = static_cast<int32>(got);
    return 0;
}

int32 FStream::write(const void* buffer, int32 count, int32* bytesWritten)
{
    if (count < 0 || (!buffer && count > 0))
        return 2;
    const int64 put = writeRaw(buffer, count);
    if (put < 0 || put < count)
        return 1;
    if (bytesWritten)
        *bytesWritten = static_cast<int32>(put);
    return put == count ? 0 : 1;
}

int32 FStream::seek(int64 position, int32 mode, int64* newPosition)
{
    // An unknown mode counts as kSeekSet here, so the two-argument seek of the concrete stream
    // only ever sees the three known modes.
    if (mode != kSeekCurrent && mode != kSeekEnd)
        mode = kSeekSet;
    const int64 result = seek(position, mode);
    if (newPosition)
        *newPosition = result;
    return result < 0 ? 1 : 0;
}

int32 FStream::tell(int64* position)
{
    if (!position)
        return 2;
    *position = tell();
    return 0;
}

// ---- strings ---------------------------------------------------------------

int64 FStream::writeString(const char* text, bool withTerminator)
{
    if (!text)
        return 0;
    const int64 length = static_cast<int64>(std::strlen(text)) + (withTerminator ? 1 : 0);
    return writeRaw(text, length);
}

bool FStream::writeStringWithLength(const char* text)
{
    const size_t characters = text ? std::strlen(text) : 0;
    // The stored length includes the NUL and must fit an int32, so the longest text accepted has
    // INT32_MAX - 1 characters.
    if (characters >= static_cast<size_t>(INT32_MAX))
        return false;
    // A null text stores 0 and nothing more, an empty one stores 1 and its NUL, so the reader can
    // tell the two apart.
    const int32 length = text ? static_cast<int32>(characters) + 1 : 0;
    if (!writeInt32(length))
        return false;
    return length == 0 || writeRaw(text, length) == length;
}

char* FStream::readStringWithLength()
{
    int32 length = 0;
    if (!readInt32(length) || length <= 0)
        return nullptr;

    // The length comes from outside: take memory only for bytes that arrived,
    // in growing chunks, so a forged length cannot claim gigabytes.
    std::vector<char> received;
    int64 want = std::min<int64>(length, 64 * 1024);
    while (static_cast<int64>(received.size()) < length) {
        const size_t before = received.size();
        received.resize(before + static_cast<size_t>(want));
        const int64 got = readFully(received.data() + before, want);
        if (got != want)
            return nullptr;
        // Each round at most doubles what has arrived. A length of 200000 is read as 65536, 65536
        // and 68928 bytes.
        want = std::min<int64>(length - static_cast<int64>(received.size()), static_cast<int64>(received.size()));
    }
    auto* text = new (std::nothrow) char[static_cast<size_t>(length)];
    if (!text)
        return nullptr;
    std::memcpy(text, received.data(), static_cast<size_t>(length));
    // A damaged stream may lack the NUL; callers treat the result as a C text.
    text[length - 1] = 0;
    return text;
}

int32 FStream::getStringWithLengthSize(const char* text)
{
    // Four bytes of length field plus one NUL: "abc" takes 3 + 5 = 8 bytes, a null text only the 4
    // of its 0 length.
    return text ? static_cast<int32>(std::strlen(text)) + 5 : 4;
}

// ---- copying and comparing -------------------------------------------------

bool FStream::copyWhole(FStream* source, FStream* destination)
{
    if (!source || !destination)
        return false;
    if (source->tell() != 0)
        source->rewind();
    uint8 block[kCopyBlock];
    for (;;) {
        const int64 got = source->readRaw(block, kCopyBlock);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Only the got bytes are valid in block, and a raw read may be short before the end, so
        // the loop stops at 0 and not at the first short block.
        if (destination->writeRaw(block, got) != got)
            return false;
    }
}

bool FStream::copyCounted(FStream* source, FStream* destination, uint32 count)
{
    if (!source || !destination)
        return false;
    uint8 block[kCopyBlock];
    int64 remaining = count;
    while (remaining > 0) {
        // The last request is cut so the source is not read past count: 2500 bytes go as 1024,
        // 1024 and 452 when each read is full. A count of 0 succeeds without a read.
        const int64 got = source->readRaw(block, std::min(remaining, kCopyBlock));
        if (got <= 0)
            return false;
        if (destination->writeRaw(block, got) != got)
            return false;
        remaining -= got;
    }
    return true;
}

bool FStream::copyTo(FStream* destination)
{
    return copyWhole(this, destination);
}

bool FStream::copyFrom(FStream* source)
{
    return copyWhole(source, this);
}

bool FStream::copyFrom(FStream* source, uint32 count)
{
    return copyCounted(source, this, count);
}

bool FStream::copyTo(FStream* destination, uint32 count)
{
    return copyCounted(this, destination, count);
}

bool FStream::isEqualContent(FStream* other)
{
    if (!other)
        return false;
    if (tell() != 0)
        rewind();
    if (other->tell() != 0)
        other->rewind();
    uint8 mine[kCopyBlock];
    uint8 theirs[kCopyBlock];
    for (;;) {
        // Raw reads could split equal data at different places in the two streams; full blocks
        // keep both sides aligned, so differing counts really mean differing lengths.
        const int64 a = readFully(mine, kCopyBlock);
        const int64 b = other->readFully(theirs, kCopyBlock);
        if (a < 0 || b < 0 || a != b || std::memcmp(mine, theirs, static_cast<size_t>(a)) != 0)
            return false;
        // A short block is the end of both streams. At exactly 1024 bytes each, a second round
        // reads 0 and 0, compares nothing and ends here.
        if (a < kCopyBlock)
            return true;
    }
}

// ---- lines -----------------------------------------------------------------

int64 FStream::readLine(char* buffer, int64 size)
{
    if (!buffer || size <= 0)
        return 0;
    int64 stored = 0;
    while (stored < size) {
        char c = 0;
        if (readRaw(&c, 1) != 1)
            break;
        buffer[stored++] = c;
        if (c == '\n') {
            // "ab" CR LF is stored as four bytes, then the CR becomes the NUL and the answer is 2;
            // with LF alone the answer is 3.
            if (stored >= 2 && buffer[stored - 2] == '\r')
                buffer[stored - 2] = 0;
            break;
        }
        if (c == 0)
            break;
    }
    if (stored < size)
        buffer[stored] = 0;
    else
        buffer[size - 1] = 0;
    return static_cast<int64>(std::strlen(buffer));
}

bool FStream::readTextLine(CmBuffer& line, bool trim)
{
    // The first pass only notes where the text begins and ends; the second seeks back and reads it
    // in one go, so the stream must be seekable.
    const int64 start = tell();
    int64 offset = 0;  // bytes read so far; the next byte lies at start + offset
    int64 first = -1;
    int64 last = -1;
    int64 next = -1;  // where the following line starts
    for (;;) {
        int8 c = 0;
        if (!readInt8(c)) {
            if (offset == 0)
                return false;
            break;
        }
        const int64 at = start + offset++;
        if (c == '\r' || c == '\n') {
            // Consecutive line ends belong to this line, so empty lines vanish.
            for (;;) {
                int8 more = 0;
                if (!readInt8(more))
                    break;
                ++offset;
                if (more != '\r' && more != '\n') {
                    // The byte that ended the run is already read but belongs to the next line.
                    // For "ab" CR LF "cd" from 0, offset is 5 here and next becomes 4.
                    next = start + offset - 1;
                    break;
                }
            }
            break;
        }
        // Blanks move neither first nor last, so outer ones fall away while inner ones stay: " a b
        // " gives first 1, last 3 and a length of 3.
        if (trim && (c == ' ' || c == '\t'))
            continue;
        if (first < 0)
            first = at;
        last = at;
    }
    // The stream ended before another line began, so the next call starts at the end and finds no
    // byte.
    if (next < 0)
        next = start + offset;

    if (first < 0) {
        if (!line.grow(1))
            return false;
        line.getData()[0] = 0;
        line.setFillSize(0);
    } else {
        const int64 length = last - first + 1;
        // The extra byte for the NUL must still fit the buffer's 32-bit size.
        if (length >= static_cast<int64>(UINT32_MAX) || !line.grow(static_cast<uint32>(length + 1)))
            return false;
        if (seek(first, kSeekSet) != first || readFully(line.getData(), length) != length)
            return false;
        line.getData()[length] = 0;
        line.setFillSize(static_cast<uint32>(length));
    }
    // The second pass stopped right after the text, so trailing blanks and line ends still have to
    // be skipped.
    seek(next, kSeekSet);
    return true;
}
