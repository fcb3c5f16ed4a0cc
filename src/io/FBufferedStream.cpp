#include "io/FBufferedStream.h"

#include <algorithm>
#include <cstring>

#include "core/CmBufferPool.h"
#include "gui/dialogs/UProgressHook.h"

CM_REGISTER_CLASS(FBufferedStream, FStream, 0);

FBufferedStream::FBufferedStream(FStream* target, int32 bufferSize, bool writable, CmBufferPool* pool)
    : writable(writable), pool(pool)
{
    if (bufferSize > 0) {
        if (pool)
            pool->takeStorage(buffer, static_cast<uint32>(bufferSize));
        else
            buffer.grow(static_cast<uint32>(bufferSize));
    }
    buffer.rewind();  // pooled memory may come with an old fill size
    setStream(target);
}

FBufferedStream::FBufferedStream(const FBufferedStream& other)
    : IBStream(), FStream(other), target(other.target), buffer(other.buffer), dirtyStart(other.dirtyStart),
      block(other.block), position(other.position), writable(other.writable), dirty(other.dirty),
      writeBackFailed(other.writeBackFailed), progress(other.progress), pool(other.pool)
{
    if (target)
        target->addRef();
}

FBufferedStream::~FBufferedStream()
{
    if (target)
        target->release();
    if (pool)
        pool->giveBackStorage(buffer);
}

CmObject* FBufferedStream::clone() const
{
    return new FBufferedStream(*this);
}

void FBufferedStream::setStream(FStream* newTarget)
{
    if (newTarget)
        newTarget->addRef();
    if (target)
        target->release();
    target = newTarget;
    // Pending changes belong to the old target; written to the new one they
    // would land in a file they never came from.
    dropBuffer();
    writeBackFailed = false;
    if (!target)
        return;
    byteOrder = target->byteOrder;
    position = target->tell();
    const int64 blockSize = buffer.getSize();
    block = blockSize > 0 ? position / blockSize : 0;
}

void FBufferedStream::dropBuffer()
{
    dirty = false;
    dirtyStart = 0;
    buffer.rewind();
}

bool FBufferedStream::isCanceled() const
{
    return progress && progress->isCanceled();
}

bool FBufferedStream::isOk()
{
    return !writeBackFailed && (!target || target->isOk());
}

int64 FBufferedStream::seek(int64 offset, int32 mode)
{
    if (mode == kSeekSet)
        moveTo(offset);
    else if (mode == kSeekCurrent)
        moveTo(position + offset);
    else if (mode != kSeekEnd)  // the end is the target's business: not supported here
        moveTo(position);
    return position;
}

void FBufferedStream::moveTo(int64 next)
{
    position = next;
    if (progress)
        progress->setValue(static_cast<int32>(position));
    const int64 blockSize = buffer.getSize();
    if (blockSize == 0)
        return;
    // Byte-by-byte readers come here for every byte: the division is left
    // for the moves that really leave the block.
    const int64 first = block * blockSize;
    if (position >= first && position - first < blockSize)
        return;
    const int64 nextBlock = position / blockSize;
    if (nextBlock == block)
        return;
    if (writable)
        FBufferedStream::flush();
    else
        buffer.rewind();
    block = nextBlock;
}

int64 FBufferedStream::readRaw(void* bytes, int64 size)
{
    const int64 blockSize = buffer.getSize();
    // Byte-by-byte readers: the byte lies in the block held and nobody
    // watches the position. The same steps as below, without the loop.
    if (size == 1 && !progress && !writable && target && position >= 0) {
        const int64 offset = position - block * blockSize;
        if (offset < buffer.getFillSize()) {
            *static_cast<uint8*>(bytes) = buffer.getData()[offset];
            moveTo(position + 1);
            return 1;
        }
    }
    if (isCanceled() || !target || position < 0)
        return -1;
    if (size <= 0)
        return 0;
    if (size > blockSize || writable)
        return readThrough(bytes, size);
    auto* out = static_cast<uint8*>(bytes);
    int64 delivered = 0;
    while (delivered < size) {
        if (buffer.getFillSize() == 0) {
            const int64 blockStart = block * blockSize;
            int64 got = 0;
            if (target->seek(blockStart, kSeekSet) == blockStart)
                got = target->readRaw(buffer.getData(), blockSize);
            buffer.setFillSize(static_cast<uint32>(std::clamp<int64>(got, 0, blockSize)));
        }
        const int64 offset = position - block * blockSize;
        const int64 fill = buffer.getFillSize();
        if (offset >= fill)
            break;  // end of the target's data
        const int64 n = std::min(fill - offset, size - delivered);
        if (n == 1)
            out[delivered] = buffer.getData()[offset];
        else
            std::memcpy(out + delivered, buffer.getData() + offset, static_cast<size_t>(n));
        delivered += n;
        moveTo(position + n);
    }
    return delivered;
}

int64 FBufferedStream::readThrough(void* bytes, int64 size)
{
    if (writable)
        FBufferedStream::flush();
    if (target->seek(position, kSeekSet) != position)
        return -1;
    const int64 result = target->readRaw(bytes, size);
    moveTo(target->tell());
    return result;
}

int64 FBufferedStream::writeRaw(const void* bytes, int64 size)
{
    // A read-only stream has nowhere to put changes: taking them would only
    // let later reads of the block see bytes the target never holds.
    if (isCanceled() || !writable || !target || position < 0 || size < 0)
        return -1;
    if (size == 0)
        return 0;
    const int64 blockSize = buffer.getSize();
    if (size > blockSize) {
        FBufferedStream::flush();
        return writeThrough(bytes, size);
    }
    const auto* in = static_cast<const uint8*>(bytes);
    int64 taken = 0;
    while (taken < size) {
        const int64 offset = position - block * blockSize;
        const int64 n = std::min(blockSize - offset, size - taken);
        const int64 fill = buffer.getFillSize();
        // Write-back sends one range, from the dirty start to the fill size:
        // a write that neither touches nor overlaps the pending range would
        // open a gap of bytes never written, so the pending range goes first.
        if (dirty && (offset > fill || offset + n < dirtyStart))
            FBufferedStream::flush();
        if (!dirty || offset < dirtyStart)
            dirtyStart = static_cast<int32>(offset);
        std::memcpy(buffer.getData() + offset, in + taken, static_cast<size_t>(n));
        dirty = true;
        if (offset + n > buffer.getFillSize())
            buffer.setFillSize(static_cast<uint32>(offset + n));
        taken += n;
        moveTo(position + n);
    }
    return size;
}

int64 FBufferedStream::writeThrough(const void* bytes, int64 size)
{
    if (target->seek(position, kSeekSet) != position)
        return -1;
    const int64 result = target->writeRaw(bytes, size);
    moveTo(target->tell());
    return result;
}

void FBufferedStream::flush()
{
    const int64 fill = buffer.getFillSize();
    if (!writable || !dirty || dirtyStart >= fill || !target)
        return;
    const int64 at = block * buffer.getSize() + dirtyStart;
    const int64 n = fill - dirtyStart;
    if (target->seek(at, kSeekSet) != at || target->writeRaw(buffer.getData() + dirtyStart, n) != n)
        writeBackFailed = true;
    dropBuffer();
    target->seek(position, kSeekSet);
}
