/*
 * Brackets a block with a 32-bit size field; each begin call leaves in position what its matching
 * end call needs, so writing and reading pairs must not overlap on one object.
 */
#include "io/FSizedBlock.h"

#include "io/FStreamer.h"

void FSizedBlock::beginWrite()
{
    position = streamer->tell();
    streamer->writeInt32(0);
}

int32 FSizedBlock::endWrite()
{
    if (position < 0)
        return 0;
    const int64 end = streamer->tell();
    streamer->seek(position, FStreamer::kSeekSet);
    // The field counts the bytes after itself.
    const auto size = static_cast<int32>(end - position - 4);
    streamer->writeInt32(size);
    streamer->seek(end, FStreamer::kSeekSet);
    return size;
}

void FSizedBlock::beginRead()
{
    const int64 start = streamer->tell();
    uint32 size = 0;
    streamer->readUInt32(size);
    // A field at 10 holding 20 puts the block's end at 34; -1 makes endRead leave the stream
    // alone.
    position = start < 0 ? -1 : start + 4 + static_cast<int64>(size);
}

void FSizedBlock::endRead()
{
    if (position >= 0)
        streamer->seek(position, FStreamer::kSeekSet);
}
