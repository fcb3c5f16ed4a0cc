// Feeds arbitrary bytes to the cursor-file reader: a cursor comes out with a
// whole 68-byte record, the arrow's, or none, and never reads past the stream.
#include <cstddef>
#include <cstdint>

#include "core/CmBuffer.h"
#include "gui/bitmaps/UCursor.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (size_t(1) << 20))
        return 0;
    auto* stream = new FMemoryStream(const_cast<uint8_t*>(data), int32(size));
    UCursor* cursor = UCursor::createFromStream(stream);
    stream->release();
    if (cursor->ownsRecord() && (!cursor->getResource() || cursor->getResource()->getSize() != 68))
        __builtin_trap();
    cursor->release();
    UCursor::releaseCache();
    return 0;
}
