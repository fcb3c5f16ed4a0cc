#pragma once
#include "core/CmBuffer.h"
#include "io/FStream.h"

// A read-only stream that reads its source in whole blocks: large requests
// go block by block straight into the caller's memory, the tail of a request
// comes from one block read ahead, and the rest of that block serves the
// next reads. Seeks that stay within the block read ahead do not touch the
// source. The source is referenced and must not be moved by anyone else
// while the reader uses it (flush() resynchronises with it). Writes give 0
// bytes. One thread at a time.
class FBlockStreamReader : public FStream
{
    CM_REGISTERED_CLASS(FBlockStreamReader, FStream)

public:
    explicit FBlockStreamReader(FStream* source = nullptr, int32 blockSize = 0);
    FBlockStreamReader(const FBlockStreamReader& other);
    FBlockStreamReader& operator=(const FBlockStreamReader&) = delete;
    ~FBlockStreamReader() override;

    using FStream::seek;
    using FStream::tell;

    FStream* getSource() const { return source; }
    int32 getBlockSize() const { return static_cast<int32>(buffer.getSize()); }

    int64 readRaw(void* bytes, int64 size) override;
    int64 writeRaw(const void* bytes, int64 size) override;
    int64 seek(int64 offset, int32 mode) override;
    int64 tell() override { return position; }
    void rewind() override { seek(0, kSeekSet); }
    // Flushes the source, drops the read-ahead and takes the source's position.
    void flush() override;

private:
    FStream* source = nullptr;
    CmBuffer buffer;
    int64 position = 0;
    int32 offset = 0;
    int32 count = 0;
};
