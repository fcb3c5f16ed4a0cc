// Feeds arbitrary bytes to the binary object archive as an object graph and
// writes what it built back (see ObjectArchiveRoundTrip.h).
#include "ObjectArchiveRoundTrip.h"

#include "archive/FNewArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return readAndWriteBackObjects<FNewArchive>(data, size);
}
