// Feeds arbitrary bytes to the JPEG decoder (see ImageDecodeRoundTrip.h).
#include "ImageDecodeRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return decodeAndWriteBack(data, size, tw::platform::jpegTypeIdentifier);
}
