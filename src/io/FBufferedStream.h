#pragma once
#include "core/CmBuffer.h"
#include "io/FStream.h"

class CmBufferPool;

// Holds one block of another stream so that many small reads (or, when
// writable, writes) become one raw transfer per block; the block size is the
// buffer size given to the constructor (at least that when the memory comes
// from a pool). Requests larger than a block, and every read of a writable
// stream, go straight to the target. A writable stream writes its changes
// back when the position leaves the block, before a read and on flush(),
// never at destruction: a writer calls flush() first and may then ask isOk().
// A read-only stream refuses writes. Seeking from the end is not supported
// (it answers the position). The target is referenced; a progress hook is
// lent, and cancelling it makes transfers answer -1. One thread at a time.
class FBufferedStream : public FStream
{
    CM_REGISTERED_CLASS(FBufferedStream, FStream)

public:
    explicit FBufferedStream(FStream* target = nullptr, int32 bufferSize = 0, bool writable = false,
                             CmBufferPool* pool = nullptr);
    FBufferedStream(const FBufferedStream& other);
    FBufferedStream& operator=(const FBufferedStream&) = delete;
    ~FBufferedStream() override;

    using FStream::seek;
    using FStream::tell;

    // Releases the previous target (pending changes are dropped, as at
    // destruction) and buffers the new one (null allowed) from its position.
    void setStream(FStream* newTarget);
    FStream* getStream() const { return target; }
    bool hasBuffer() const { return buffer.getData() != nullptr; }
    int64 getBlockSize() const { return buffer.getSize(); }

    int64 readRaw(void* bytes, int64 size) override;
    int64 writeRaw(const void* bytes, int64 size) override;
    int64 seek(int64 offset, int32 mode) override;
    int64 tell() override { return position; }
    void rewind() override { seek(0, kSeekSet); }
    // Writes the pending changes back (the target itself is not flushed).
    void flush() override;
    // False once a write-back came short, or when the target has failed.
    bool isOk() override;
    void setProgress(UProgressHook* hook) override { progress = hook; }

private:
    bool isCanceled() const;
    // The stream's own seek from the start: leaving the block writes it back
    // (writable) or empties it (read-only).
    void moveTo(int64 next);
    int64 readThrough(void* bytes, int64 size);
    int64 writeThrough(const void* bytes, int64 size);
    void dropBuffer();

    FStream* target = nullptr;
    CmBuffer buffer;
    int32 dirtyStart = 0;
    // 64-bit: with small blocks, large positions overflow 32 bits.
    int64 block = 0;
    int64 position = 0;
    bool writable = false;
    bool dirty = false;
    bool writeBackFailed = false;
    UProgressHook* progress = nullptr;
    CmBufferPool* pool = nullptr;
};
