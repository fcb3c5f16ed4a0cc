// Feeds arbitrary bytes as packed data to the zlib engine's decoder through
// a compression stream, as a resource archive entry is read. The first byte
// chooses how: bit 0 set, the next four bytes (little-endian) are the stated
// unpacked size (at most 1 MiB) and the content is also read whole into
// memory (UnpackedReader); otherwise the size is unknown. The engine is the
// module's code built into the target and wrapped as the registry wraps it.
#include <cstddef>
#include <cstdint>

#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "core/CmDelegatingUnknown.h"
#include "io/FMemoryStream.h"
#include "platform/engines/ZlibEngine.h"

namespace {

FCompressionEngine* zlibEngine()
{
    static FCompressionEngine* engine = [] {
        auto* component = new CmDelegatingUnknown(new tw::platform::ZlibEngine);
        return static_cast<FCompressionEngine*>(FCompressionEngine::wrapComponent(component, nullptr));
    }();
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool sized = data[0] & 1;
    size_t start = 1;
    int64 unpackedSize = -1;
    if (sized) {
        if (size < 5)
            return 0;
        const uint32 stated = static_cast<uint32>(data[1]) | static_cast<uint32>(data[2]) << 8 |
                              static_cast<uint32>(data[3]) << 16 | static_cast<uint32>(data[4]) << 24;
        unpackedSize = stated & 0xFFFFF;
        start = 5;
    }
    FMemoryStream source(const_cast<uint8_t*>(data + start), static_cast<int32>(size - start));
    auto* stream = new FCompressionStream(&source, zlibEngine());
    if (stream->beginRead(unpackedSize)) {
        if (sized) {
            UnpackedReader reader(stream);
            uint8 sink[4096];
            while (reader.getStream()->readRaw(sink, sizeof sink) > 0) {
            }
        } else {
            uint8 sink[4096];
            while (stream->readRaw(sink, sizeof sink) > 0) {
            }
        }
    }
    stream->release();
    return 0;
}
