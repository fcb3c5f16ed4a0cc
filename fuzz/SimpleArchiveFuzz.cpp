// Feeds arbitrary bytes to the simple object archive, objects of any
// registered class, and writes what it built back (see
// ObjectArchiveRoundTrip.h).
#include "ObjectArchiveRoundTrip.h"

#include "io/FSimpleArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs beyond 1 MiB add nothing but time.
    if (size > (1u << 20))
        return 0;
    return readAndWriteBackObjects<FSimpleArchive>(data, size);
}
