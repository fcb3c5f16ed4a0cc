// Feeds arbitrary text to both line readers, with a buffer size and the trim
// flag taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/CmBuffer.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FMemoryStream stream(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    const bool textLines = data[0] & 1;
    const bool trim = data[0] & 2;
    // Exactly the size handed in, so a write past it is caught.
    std::vector<char> buffer(static_cast<size_t>(data[0] >> 2));

    CmBuffer line;
    for (int i = 0; i < 1000; ++i) {
        if (textLines) {
            if (!stream.readTextLine(line, trim))
                break;
            if (std::strlen(reinterpret_cast<char*>(line.getData())) > line.getFillSize())
                __builtin_trap();
        } else {
            const int64 before = stream.tell();
            const int64 length = stream.readLine(buffer.data(), static_cast<int64>(buffer.size()));
            if (!buffer.empty() && length >= static_cast<int64>(buffer.size()))
                __builtin_trap();
            if (stream.tell() == before)
                break;
        }
    }
    return 0;
}
