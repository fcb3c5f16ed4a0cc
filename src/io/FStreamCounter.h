#pragma once
#include "io/FStream.h"

// A sink that stores nothing: it counts how many bytes a writer would
// produce (the largest position reached) so a size can be learnt before
// the bytes are really written. Reads give 0 bytes; seeks move the
// position like a real stream's (never below 0) and a seek past the end
// counts as size. Never fails except for an unknown seek mode. One thread
// at a time.
class FStreamCounter : public FStream
{
    CM_REGISTERED_CLASS(FStreamCounter, FStream)

public:
    FStreamCounter() = default;
    FStreamCounter(const FStreamCounter& other);
    FStreamCounter& operator=(const FStreamCounter&) = delete;

    using FStream::seek;
    using FStream::tell;

    int64 readRaw(void* buffer, int64 size) override;
    int64 writeRaw(const void* buffer, int64 size) override;
    int64 seek(int64 offset, int32 mode) override;
    int64 tell() override { return position; }
    void rewind() override;

    // The bytes counted, cut to 32 bits.
    int32 getCount() const { return static_cast<int32>(size); }
    int64 getSize() const { return size; }

private:
    int64 size = 0;
    int64 position = 0;
};
