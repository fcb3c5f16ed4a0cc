#include "io/FStreamCounter.h"

#include <algorithm>

CM_REGISTER_CLASS(FStreamCounter, FStream, 0);

FStreamCounter::FStreamCounter(const FStreamCounter& other)
    : IBStream(), FStream(other), size(other.size), position(other.position)
{
}

CmObject* FStreamCounter::clone() const
{
    return new FStreamCounter(*this);
}

int64 FStreamCounter::readRaw(void*, int64)
{
    return 0;
}

int64 FStreamCounter::writeRaw(const void*, int64 count)
{
    // A negative count is no write: it must not move the position back.
    if (count < 0)
        return -1;
    position += count;
    size = std::max(size, position);
    return count;
}

int64 FStreamCounter::seek(int64 offset, int32 mode)
{
    if (mode == kSeekSet)
        position = offset;
    else if (mode == kSeekCurrent)
        position += offset;
    else if (mode == kSeekEnd)
        position = size - offset;  // a positive offset moves back from the end
    else
        return -1;
    position = std::max<int64>(position, 0);
    size = std::max(size, position);
    return position;
}

void FStreamCounter::rewind()
{
    size = 0;
    position = 0;
}
