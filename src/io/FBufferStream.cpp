/*
 * Turns a memory buffer into a stream by using its fill size as the one read and write position.
 * Writes go through the buffer's own append, while reads copy from the fill size onward and then
 * advance it. Nothing about the position is kept here, so other code that changes the buffer's
 * fill size moves the stream too.
 */
#include "io/FBufferStream.h"

#include <climits>
#include <cstring>

#include "core/CmBuffer.h"

CM_REGISTER_CLASS(FBufferStream, FStream, 0);

FBufferStream::~FBufferStream() = default;

CmObject* FBufferStream::clone() const
{
    // The clone points at the same buffer, so both share one position.
    return new FBufferStream(*this);
}

void FBufferStream::rewind()
{
    if (buffer)
        buffer->rewind();
}

int64 FBufferStream::tell()
{
    return buffer ? buffer->getFillSize() : 0;
}

int64 FBufferStream::writeRaw(const void* source, int64 count)
{
    if (!buffer || !source || count <= 0 || count > UINT32_MAX)
        return 0;
    // A refused append is a failed write, not a full one.
    return buffer->put(source, static_cast<uint32>(count)) ? count : 0;
}

int64 FBufferStream::readRaw(void* destination, int64 count)
{
    if (!buffer || !destination || count <= 0)
        return 0;
    const int64 fill = buffer->getFillSize();
    const int64 available = int64(buffer->getSize()) - fill;
    // With size 10 and fill 8, a read of 5 gives 2, the next gives 0, and the one after starts
    // again at byte 0.
    if (available <= 0) {
        buffer->setFillSize(0);
        return 0;
    }
    const int64 n = count < available ? count : available;
    std::memcpy(destination, buffer->getData() + fill, static_cast<size_t>(n));
    buffer->setFillSize(static_cast<uint32>(fill + n));
    return n;
}

int64 FBufferStream::seek(int64 offset, int32 mode)
{
    if (!buffer)
        return 0;
    const int64 fill = buffer->getFillSize();
    int64 target = -1;
    switch (mode) {
    case kSeekSet:
        target = offset;
        break;
    case kSeekCurrent:
        target = fill + offset;
        break;
    case kSeekEnd:
        target = int64(buffer->getSize()) + offset;
        // Unlike the other modes, seeking from the end never grows the buffer: with size 100, -10
        // gives 90 and +1 is refused.
        if (target < 0 || target > int64(buffer->getSize()))
            target = -1;
        break;
    default:
        break;
    }
    // Targets the buffer cannot express (before 0, past 4 GiB) leave it alone.
    if (target >= 0 && target <= UINT32_MAX && buffer->grow(static_cast<uint32>(target)))
        buffer->setFillSize(static_cast<uint32>(target));
    // A refused seek answers the unchanged position, so callers must compare it with their target.
    return buffer->getFillSize();
}
