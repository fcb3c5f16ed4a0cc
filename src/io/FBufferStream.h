#pragma once
#include "io/FStream.h"

class CmBuffer;

// A stream over a caller's CmBuffer, which it neither owns nor references:
// the caller keeps the buffer alive while the stream lives. The buffer's fill
// size is the stream's position; writes append there and grow the buffer,
// reads run up to the buffer's allocated size (not to what was written). A
// read at the end answers 0 and moves the position back to 0. Seeking from the
// start or the current position grows the buffer to reach the target. One
// thread at a time.
class FBufferStream : public FStream
{
    CM_REGISTERED_CLASS(FBufferStream, FStream)

public:
    // Created by name without a buffer: it must be given one before use;
    // until then every operation transfers nothing.
    FBufferStream() = default;
    explicit FBufferStream(CmBuffer* buffer) : buffer(buffer) {}
    FBufferStream(const FBufferStream& other) : IBStream(), FStream(other), buffer(other.buffer) {}
    ~FBufferStream() override;

    CmBuffer* getBuffer() const { return buffer; }
    void setBuffer(CmBuffer* newBuffer) { buffer = newBuffer; }

    using FStream::seek;
    using FStream::tell;

    void rewind() override;
    int64 readRaw(void* destination, int64 count) override;
    int64 writeRaw(const void* source, int64 count) override;
    int64 seek(int64 offset, int32 mode) override;
    int64 tell() override;

private:
    CmBuffer* buffer = nullptr;
};
