// Feeds arbitrary bytes through the graphic file handler registry: the first
// byte picks the stream's type (none, so that the content is detected; PNG;
// JPEG; BMP), the rest is the file. A bitmap that loads is saved again as BMP.
#include <cstddef>
#include <cstdint>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBitmapFileHandler.h"
#include "gui/graphics/UGraphicFileHandler.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (size_t(1) << 20))
        return 0;
    UBitmapFileHandler::registerType();
    FMemoryStream stream(const_cast<uint8_t*>(data + 1), int32(size - 1));
    static const char* const extensions[] = {nullptr, "png", "jpg", "bmp"};
    const char* extension = extensions[data[0] & 3];
    UDIBitmap* bitmap = nullptr;
    if (!extension)
        bitmap = new UDIBitmap(&stream, 32);
    else
    {
        FFileType* type = FFileType::findByExtension(extension);
        bitmap = new UDIBitmap;
        if (type)
            UGraphicFileHandler::loadBitmap(bitmap, &stream, *type);
    }
    if (bitmap->getBits())
    {
        FMemoryStream out;
        out.setFileType(UBitmapFileHandler::getFileType());
        if (!UGraphicFileHandler::saveBitmap(bitmap, &out, false, 0))
            __builtin_trap();
    }
    bitmap->release();
    return 0;
}
