// Feeds arbitrary bytes to the BMP reader: once for the headers alone (with
// the header record), once whole; every bitmap it accepts is written back.
#include <cstddef>
#include <cstdint>

#include "archive/FAttributeList.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBitmapFileHandler.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (size_t(1) << 20))
        return 0;
    UBitmapFileHandler handler;
    {
        FMemoryStream stream(const_cast<uint8_t*>(data), int32(size));
        UDIBitmap bitmap;
        FAttributeList attributes;
        handler.load(&bitmap, &stream, 32, UBitmapFileHandler::kHeaderOnly, &attributes);
    }
    FMemoryStream stream(const_cast<uint8_t*>(data), int32(size));
    UDIBitmap bitmap;
    if (handler.load(&bitmap, &stream, 32, 0, nullptr) && bitmap.getBits())
    {
        if (bitmap.getWidth() < 1 || bitmap.getWidth() > UBitmap::kMaxSide || bitmap.getHeight() < 1)
            __builtin_trap();
        FMemoryStream out;
        if (!handler.save(&bitmap, &out, 0))
            __builtin_trap();
    }
    return 0;
}
