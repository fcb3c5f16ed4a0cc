// The shared body of the image-decoder fuzz targets: arbitrary bytes are
// decoded under tight limits, and every image the decoder accepts is written
// back out, so both directions see what it makes of hostile files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/draw/ImageCodecs.h"

namespace {

struct Source : tw::platform::ImageByteSource
{
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    Source(const uint8_t* d, size_t s) : data(d), size(s) {}
    size_t read(void* buffer, size_t count) override
    {
        const size_t n = count < size - position ? count : size - position;
        if (n)
            std::memcpy(buffer, data + position, n);
        position += n;
        return n;
    }
    void skip(size_t count) override { position = count < size - position ? position + count : size; }
    void rewind() override { position = 0; }
};

struct DiscardingSink : tw::platform::ImageByteSink
{
    size_t write(const void*, size_t count) override { return count; }
};

}  // namespace

inline int decodeAndWriteBack(const uint8_t* data, size_t size, const char* typeIdentifier)
{
    Source source(data, size);
    tw::platform::ImageDecodeLimits limits;
    limits.maxWidth = 2048;
    limits.maxHeight = 2048;
    limits.maxPixels = 1 << 20;
    limits.maxInputBytes = 1 << 20;
    auto image = tw::platform::decodeImage(source, typeIdentifier, limits);
    if (image)
    {
        if (image->width() < 1 || image->height() < 1 || int64_t(image->width()) * image->height() > limits.maxPixels)
            __builtin_trap();
        DiscardingSink sink;
        tw::platform::encodeImage(*image, typeIdentifier, sink);
    }
    return 0;
}
