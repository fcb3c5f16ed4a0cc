#pragma once
#include "io/FStream.h"

// A window onto a byte range of another stream, with a position of its own.
// Positions seen through the proxy count from the window's start; a length
// of 0 or less lets the window run to the target's end. Every transfer first
// seeks the target to the proxy's position, so several proxies (from the
// same thread) can share one target. The target is neither referenced nor
// released: its owner keeps it alive while proxies use it. Reads and writes
// never leave the window; without a target every transfer answers -1.
// One thread at a time.
class FStreamProxy : public FStream
{
    CM_REGISTERED_CLASS(FStreamProxy, FStream)

public:
    // mode is the creator's open mode, kept and cloned but not interpreted.
    explicit FStreamProxy(FStream* target = nullptr, int64 start = 0, int64 length = 0, int32 mode = 0);
    FStreamProxy(const FStreamProxy& other);
    FStreamProxy& operator=(const FStreamProxy&) = delete;

    using FStream::seek;
    using FStream::tell;

    int64 readRaw(void* buffer, int64 size) override;
    int64 writeRaw(const void* buffer, int64 size) override;
    int64 seek(int64 offset, int32 mode) override;
    // The position in the window; -1 without a target.
    int64 tell() override;
    void rewind() override { position = start; }
    void flush() override;

    FStream* getTarget() const { return target; }
    int64 getStart() const { return start; }
    int64 getLength() const { return length; }
    int32 getMode() const { return mode; }

private:
    // Seeks the target to the position and cuts size to the window; false
    // when nothing may be transferred (result holds the answer then).
    bool prepareTransfer(int64& size, int64& result);
    void takeTargetPosition();

    FStream* target = nullptr;
    int64 start = 0;
    int64 position = 0;
    int64 length = 0;
    int32 mode = 0;
};
