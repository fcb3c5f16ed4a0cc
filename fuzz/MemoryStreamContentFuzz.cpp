// Feeds arbitrary bytes to the stored form of a memory stream (int32 size,
// then the content), as archives and attribute data hand it in.
#include <cstddef>
#include <cstdint>

#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FMemoryStream source(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    source.byteOrder = data[0] & 1;
    FMemoryStream content;
    if (data[0] & 2) {
        const uint8 old[3] = {1, 2, 3};
        content.writeRaw(old, 3);
    }
    while (content.readFromStream(source) && source.tell() < source.getSize()) {
    }
    uint8 sink[16];
    content.rewind();
    while (content.readRaw(sink, sizeof(sink)) > 0) {
    }
    return 0;
}
