#pragma once
#include "core/FTypes.h"

class FStreamer;

// A 32-bit size field in front of a block of bytes, kept on the caller's
// stack. Writing: beginWrite leaves a placeholder, the caller writes the
// block, endWrite seeks back, stores the block's size in the streamer's byte
// order and returns to the end (the stream must be seekable). Reading:
// beginRead takes the size, endRead skips whatever the reader left of the
// block. One thread, like its streamer.
struct FSizedBlock
{
    explicit FSizedBlock(FStreamer* streamer) : streamer(streamer) {}

    void beginWrite();
    // The size stored, 0 (nothing written) when beginWrite did not run.
    int32 endWrite();
    void beginRead();
    void endRead();

    FStreamer* streamer;
    int64 position = -1;  // writing: the size field; reading: the block's end
};
