/*
 * Serves reads of any size while asking the source for one block at a time. readRaw first uses up
 * what is left of the block read ahead, then moves whole blocks straight to the caller, and last
 * refills the buffer for the tail. offset counts the bytes of the buffered block already used and
 * count those still unread, so the source stands count bytes past position. seek and flush must
 * keep these three numbers in step.
 */
#include "io/FBlockStreamReader.h"

#include <algorithm>
#include <cstring>

CM_REGISTER_CLASS(FBlockStreamReader, FStream, 0);

FBlockStreamReader::FBlockStreamReader(FStream* source, int32 blockSize) : source(source)
{
    if (blockSize > 0)
        buffer.setSize(static_cast<uint32>(blockSize));
    if (source) {
        source->addRef();
        byteOrder = source->byteOrder;
        // Positions are the source's own: a source already at 100 makes the reader start at 100,
        // not at 0.
        position = source->tell();
    }
}

FBlockStreamReader::FBlockStreamReader(const FBlockStreamReader& other)
    : IBStream(), FStream(other), source(other.source), buffer(other.buffer), position(other.position),
      offset(other.offset), count(other.count)
{
    if (source)
        source->addRef();
}

FBlockStreamReader::~FBlockStreamReader()
{
    if (source)
        source->release();
}

CmObject* FBlockStreamReader::clone() const
{
    return new FBlockStreamReader(*this);
}

int64 FBlockStreamReader::readRaw(void* bytes, int64 size)
{
    if (!source || size < 0)
        return -1;
    if (size == 0)
        return 0;
    auto* out = static_cast<uint8*>(bytes);
    const int64 blockSize = buffer.getSize();
    if (blockSize == 0) {
        // Made without a block: nothing to read ahead into.
        const int64 result = source->readRaw(out, size);
        if (result > 0)
            position += result;
        return result;
    }

    int64 delivered = std::min<int64>(size, count);
    if (delivered > 0) {
        std::memcpy(out, buffer.getData() + offset, static_cast<size_t>(delivered));
        offset += static_cast<int32>(delivered);
        count -= static_cast<int32>(delivered);
    }
    // Starting at 1 lets the tail loop run when no whole block was wanted. A 0 or negative answer
    // in the first loop skips it, so an ended or failed source is not asked again.
    int64 last = 1;  // the source's latest answer
    while (size - delivered >= blockSize) {
        last = source->readRaw(out + delivered, blockSize);
        // The buffered block no longer lies just before the position: a later
        // seek back must not take its bytes for the ones delivered here.
        offset = 0;
        count = 0;
        if (last <= 0)
            break;
        delivered += std::min(last, blockSize);
    }
    while (last > 0 && delivered < size) {
        last = source->readRaw(buffer.getData(), blockSize);
        if (last <= 0)
            break;
        const int64 got = std::min(last, blockSize);
        const int64 n = std::min(got, size - delivered);
        std::memcpy(out + delivered, buffer.getData(), static_cast<size_t>(n));
        // With 4-byte blocks, an empty buffer and position 0, a read of 10 takes 8 bytes directly
        // and 2 from the third block: offset 2, count 2, position 10, source at 12.
        offset = static_cast<int32>(n);
        count = static_cast<int32>(got - n);
        delivered += n;
    }
    position += delivered;
    // A source that failed before giving anything is a failure, not the end.
    return delivered == 0 && last < 0 ? last : delivered;
}

int64 FBlockStreamReader::writeRaw(const void*, int64)
{
    return 0;
}

int64 FBlockStreamReader::seek(int64 where, int32 mode)
{
    int64 next = 0;
    if (mode == kSeekSet)
        next = where;
    else if (mode == kSeekCurrent)
        next = position + where;
    else
        return -1;
    const int64 distance = next - position;
    // In that state any target from 8 to 12 only shifts the two counters; 7 or 13 drops the block
    // and moves the source.
    if (distance >= -int64(offset) && distance <= count) {
        offset += static_cast<int32>(distance);
        count -= static_cast<int32>(distance);
        position = next;
        return position;
    }
    offset = 0;
    count = 0;
    if (!source)
        return -1;
    if (source->seek(next, kSeekSet) < 0) {
        // The reader follows its source, wherever the failed seek left it.
        position = source->tell();
        return -1;
    }
    position = next;
    return position;
}

void FBlockStreamReader::flush()
{
    offset = 0;
    count = 0;
    if (!source)
        return;
    // The source may stand past the bytes delivered, so dropping the read-ahead can move the
    // position forward.
    source->flush();
    position = source->tell();
}
