/*
 * Maps a window onto a target stream. The position is held in the target's coordinates, and start
 * is added or subtracted only in seek and tell. A transfer first places the target and cuts the
 * size, then calls the target, then takes over the position the target reached, so other users of
 * the target may move it between calls.
 */
#include "io/FStreamProxy.h"

#include <algorithm>

CM_REGISTER_CLASS(FStreamProxy, FStream, 0);

FStreamProxy::FStreamProxy(FStream* target, int64 start, int64 length, int32 mode)
    : target(target), start(start), position(start), length(length), mode(mode)
{
    // Type and byte order are taken once; later changes on the target do not reach the proxy.
    if (target) {
        setFileType(target->getFileType());
        byteOrder = target->byteOrder;
    }
}

FStreamProxy::FStreamProxy(const FStreamProxy& other)
    : IBStream(), FStream(other), target(other.target), start(other.start), position(other.position),
      length(other.length), mode(other.mode)
{
}

CmObject* FStreamProxy::clone() const
{
    return new FStreamProxy(*this);
}

bool FStreamProxy::prepareTransfer(int64& size, int64& result)
{
    result = -1;
    if (!target)
        return false;
    // A target that cannot reach the position would transfer somewhere else,
    // possibly outside the window: nothing moves then.
    if (target->seek(position, kSeekSet) != position)
        return false;
    // With start 100, length 50 and position 140, a request for 20 bytes becomes 10; at 150 it
    // becomes 0, which is answered as the end and not as a failure.
    if (length > 0 && size > start + length - position)
        size = std::max<int64>(start + length - position, 0);
    result = size == 0 ? 0 : -1;
    return size > 0;
}

void FStreamProxy::takeTargetPosition()
{
    const int64 now = target->tell();
    // Kept inside the window whatever the target reports.
    position = now < start ? start : now;
    if (length > 0 && position > start + length)
        position = start + length;
}

int64 FStreamProxy::readRaw(void* buffer, int64 size)
{
    int64 result = 0;
    if (!prepareTransfer(size, result))
        return result;
    result = target->readRaw(buffer, size);
    takeTargetPosition();
    return result;
}

int64 FStreamProxy::writeRaw(const void* buffer, int64 size)
{
    int64 result = 0;
    if (!prepareTransfer(size, result))
        return result;
    result = target->writeRaw(buffer, size);
    takeTargetPosition();
    return result;
}

int64 FStreamProxy::seek(int64 offset, int32 seekMode)
{
    if (!target)
        return -1;
    int64 next = start;
    if (seekMode == kSeekSet)
        next = start + offset;
    else if (seekMode == kSeekCurrent)
        next = position + offset;
    else if (seekMode == kSeekEnd) {
        if (length > 0)
            next = start + length + offset;
        else {
            // The window runs to the target's end, which only the target knows.
            if (target->seek(offset, kSeekEnd) < 0)
                return -1;
            next = target->tell();
        }
    }
    if (next < start)
        next = start;
    // With start 100 and length 50, a seek to 80 stops at 150 and answers 50.
    if (length > 0 && next > start + length)
        next = start + length;
    position = next;
    return position - start;
}

int64 FStreamProxy::tell()
{
    return target ? position - start : -1;
}

void FStreamProxy::flush()
{
    if (target)
        target->flush();
}
