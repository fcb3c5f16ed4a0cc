// Feeds arbitrary bytes to the PNG decoder (see ImageDecodeRoundTrip.h).
#include "ImageDecodeRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return decodeAndWriteBack(data, size, tw::platform::pngTypeIdentifier);
}
