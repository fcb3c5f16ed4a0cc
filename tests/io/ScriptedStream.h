#pragma once
#include <algorithm>
#include <cstring>
#include <vector>

#include "io/FStream.h"

// A stream over a byte vector whose reads can be made to come short (at most
// maxChunk bytes per call from position shortFrom on) or to fail once the
// position reaches failAt, and which records the largest read it was asked
// for. For tests of code that must cope with streams that are not memory.
class ScriptedStream : public FStream
{
public:
    explicit ScriptedStream(std::vector<uint8> bytes = {}) : content(std::move(bytes)) {}

    CmObject* clone() const override { return new ScriptedStream(*this); }
    using FStream::seek;
    using FStream::tell;

    void rewind() override { position = 0; }
    int64 readRaw(void* buffer, int64 size) override
    {
        largestRequest = std::max(largestRequest, size);
        if (failAt >= 0 && position >= failAt)
            return -1;
        const int64 limit = position >= shortFrom ? maxChunk : INT64_MAX;
        int64 n = std::min<int64>({size, limit, static_cast<int64>(content.size()) - position});
        if (failAt >= 0)
            n = std::min(n, failAt - position);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, content.data() + position, static_cast<size_t>(n));
        position += n;
        return n;
    }
    int64 writeRaw(const void* buffer, int64 size) override
    {
        if (refuseWrites || size <= 0)
            return 0;
        const int64 n = std::min(size, maxChunk);
        if (position + n > static_cast<int64>(content.size()))
            content.resize(static_cast<size_t>(position + n));
        std::memcpy(content.data() + position, buffer, static_cast<size_t>(n));
        position += n;
        return n;
    }
    int64 seek(int64 target, int32 mode) override
    {
        const int64 base = mode == kSeekCurrent ? position : mode == kSeekEnd ? static_cast<int64>(content.size()) : 0;
        position = base + target;
        return position;
    }
    int64 tell() override { return position; }

    std::vector<uint8> content;
    int64 position = 0;
    int64 maxChunk = INT64_MAX;  // for reads from shortFrom on
    int64 shortFrom = 0;
    int64 failAt = -1;
    bool refuseWrites = false;
    int64 largestRequest = 0;
};
