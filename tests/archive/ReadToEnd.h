#pragma once
// Reads a stream from where it stands to its end, the way a user reads:
// chunk after chunk until readRaw answers 0; ok is then the stream's own
// word. A failed read (below 0) ends it with ok false and what came before.
#include <cstddef>

#include "io/FStream.h"

namespace streamtest {

template <class Container>
struct ReadResult
{
    bool ok = false;
    Container data;
};

// Container: std::string or a byte vector; kChunk: bytes asked for a read.
template <class Container, std::size_t kChunk = 4096>
ReadResult<Container> readToEnd(FStream& stream)
{
    ReadResult<Container> result;
    typename Container::value_type buffer[kChunk];
    for (;;) {
        const int64 got = stream.readRaw(buffer, sizeof buffer);
        if (got < 0)
            return result;
        if (got == 0)
            break;
        result.data.insert(result.data.end(), buffer, buffer + got);
    }
    result.ok = stream.isOk();
    return result;
}

}  // namespace streamtest
